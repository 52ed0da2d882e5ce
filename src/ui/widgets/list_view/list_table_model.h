#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <vector>

#include "ui/model/list/grouped_list.h"

namespace qm::ui {

// What a host sets on a column beyond its type: the date format ("dd MMM yyyy") and the
// alignment of its data cells. Unset, dates show "dd/MM/yyyy" and numbers align right.
struct ColumnLook {
    QString dateFormat;
    Qt::Alignment alignment;
};

// The grouped list as a Qt table: one table row per visible line of the list (records, group
// headings, the totals line), one table column per display position. It holds no row of its
// own: every cell is read from the list when drawn, so 200,000 records cost only their index.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        KindRole = Qt::UserRole + 1,  // DisplayRow::Kind as an int
        LevelRole,                    // a heading's level
        GroupRole,                    // a heading's group number
        ExpandedRole,                 // a heading's group is open
        CaptionColumnRole,            // the cell shows the group captions (outline column)
        PicturePathRole,              // the picture file of an image cell
        ImageKindRole,                // ImageKind of an image column
        BarcodeRole,                  // the identifier a bar-code cell draws
    };

    explicit ListTableModel(GroupedList& list, QObject* parent = nullptr);

    GroupedList& list() const { return list_; }

    // Rebuilds the visible lines after the list changed (data, levels, sort, outline).
    void reload();
    void setColumnLook(const QString& key, const ColumnLook& look);
    ColumnLook columnLook(const QString& key) const { return looks_.value(key); }

    // Line of the list shown on a table row; -1 out of range.
    int displayRow(int tableRow) const;
    // Table row of a line of the list; -1 when it is folded away.
    int tableRow(int displayRow) const;
    // The table row showing that line, or the closed heading that hides it; -1 when none.
    int tableRowAtOrBefore(int displayRow) const;
    // Column of the list at a table column (a display position).
    int columnAt(int section) const;
    // Whether bar codes are drawn in the "Code Barres" column rather than its text.
    bool drawsBarcodes() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<int> visibleLines() const;
    QString text(int row, int column) const;
    Qt::Alignment alignment(int row, int column) const;

    GroupedList& list_;
    std::vector<int> rows_;  // visible lines of the list, ascending
    QHash<QString, ColumnLook> looks_;
};

}  // namespace qm::ui
