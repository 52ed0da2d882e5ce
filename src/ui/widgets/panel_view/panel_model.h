#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <functional>
#include <vector>

#include "ui/model/panel/panel.h"

namespace qm::ui {

// The picture of an image key ("Nouveau", "Aperçu"…); a null icon for none.
using ImageProvider = std::function<QIcon(const QString& imageKey)>;

// Kinds drawn with a value cell beside their caption; the others take the whole row.
bool hasValueCell(int itemType);
// Kinds whose value the user types (the view opens an editor on them).
bool isEditableType(int itemType);

// A panel as a tree for Qt's item views: the items nest by their level (an item's parent is the
// nearest item of a lower level before it), column 0 shows the caption and column 1 the value.
// Rows are never hidden here: the view hides them from the items' visibility, so that a program
// change of visibility does not rebuild the tree.
//
// The adapter only reads the panel; user actions go to the panel's user* calls, made by the view.
class PanelModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column { CaptionColumn = 0, ValueColumn = 1 };

    explicit PanelModel(Panel* panel = nullptr, QObject* parent = nullptr);
    ~PanelModel() override;

    Panel* panel() const { return panel_; }
    void setPanel(Panel* panel);
    void setImageProvider(ImageProvider provider);

    // Null for an invalid index or an index of another model.
    PanelItem* itemAt(const QModelIndex& index) const;
    // Invalid for an item that is not one of the panel's own (a sub-item, another panel's).
    QModelIndex indexOf(const PanelItem* item, int column = CaptionColumn) const;
    // Rebuilt from the panel each time its items change; tells stale pointers from live ones.
    quint64 generation() const { return generation_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node {
        PanelItem* item = nullptr;
        int parent = -1;  // node index, -1 for a top item
        int row = 0;
        QList<int> children;
    };

    void rebuild();
    void onItemsChanged();
    void onPropertyChanged(PanelItem* item, ItemProperty property);
    const QList<int>& childrenOf(int node) const;

    QPointer<Panel> panel_;
    QList<QMetaObject::Connection> connections_;
    ImageProvider images_;
    std::vector<Node> nodes_;
    QList<int> roots_;
    QHash<const PanelItem*, int> byItem_;
    quint64 generation_ = 0;
};

}  // namespace qm::ui
