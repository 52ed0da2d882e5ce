#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include "ui/model/panel/panel.h"

namespace qm::ui {

class PanelModel;
class PanelView;

// Where a point falls in an item's row.
enum class PanelHit {
    None,
    Branch,    // the tree's fold mark, left of the item
    Caption,   // the caption, or the whole row of an item without a value cell
    Value,     // the text of the value cell
    Button,    // the button of a text-with-button item
    DropDown,  // the arrow of an item with a drop-down (list, date, month)
};

// Draws every kind of item and opens the editors of the typed kinds. An editor opens only when the
// panel's edit-start handlers let it (userBeginEdit), with the selection they asked for; its text
// reaches the panel by userEndEdit, an editor closed without committing cancels the edit.
class PanelDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit PanelDelegate(PanelView* view);

    // The parts of a value cell, from the cell's rectangle. The field is as wide as what the item
    // holds (a date, an amount, a number, a text of its maximum length), the cell's width at most;
    // the arrow and the button stand at the field's right end.
    static QRect fieldRect(const QRect& cell, const PanelItem& item);
    static QRect dropDownRect(const QRect& cell, const PanelItem& item);
    static QRect buttonRect(const QRect& cell, const PanelItem& item);
    static QRect textRect(const QRect& cell, const PanelItem& item);
    // The band behind a group's header row.
    static void paintGroupBand(QPainter* painter, const QRect& rect);

    // The editor open on an item, if any, and that item.
    QWidget* openEditor() const { return editor_; }
    PanelItem* editedItem() const { return editor_ ? editedItem_ : nullptr; }
    // The text of the open editor as it would reach the panel; empty when none is open.
    QString editorText() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    static void applySelection(QWidget* editor, int start, int length);
    PanelItem* itemAt(const QModelIndex& index) const;
    void paintRowBackground(QPainter* painter, const QStyleOptionViewItem& option,
                            const PanelItem& item) const;
    void paintCaption(QPainter* painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index, const PanelItem& item) const;
    void paintValue(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const PanelItem& item) const;

    PanelView* view_;
    mutable QPointer<QWidget> editor_;
    mutable PanelItem* editedItem_ = nullptr;
    mutable QPointer<Panel> editedPanel_;
};

}  // namespace qm::ui
