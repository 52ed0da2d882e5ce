#pragma once

#include <QPointer>
#include <QTreeView>

#include "ui/model/panel/panel.h"
#include "ui/widgets/panel_view/panel_delegate.h"
#include "ui/widgets/panel_view/panel_model.h"

namespace qm::ui {

class FormFrame;

// A record panel, side bar or option sheet on screen: a tree of the panel's items, captions on the
// left and values on the right, drawn by kind. It shows what the panel holds and follows every
// change of it (items, visibility, enabled state, colours, tooltips, fold state, selection,
// drawing switch, focus requests); what the user does goes to the panel as the user's action:
// a click to userClick, a typed value to userBeginEdit / userEndEdit, a list to userOpenList /
// userChooseEntry, a date arrow to userDateDropDown, a button to userPressButton, a fold mark to
// userSetExpanded, a new current item to userSelect.
//
// Drop-downs: a list is shown once the list-opening handlers have filled it; a date or month arrow
// shows the window the handlers placed in the drop-down receiver, or, when they placed none, the
// shared day or month picker, whose every written day is an edit of the item as if typed.
class PanelView : public QTreeView {
    Q_OBJECT

public:
    enum class ViewStyle { Record, SideBar };
    // The background behind a bar: the standard band picture, the alternative one, or none.
    enum class Picture { None, Standard, Alternative };

    explicit PanelView(ui::Panel* panel = nullptr, ViewStyle style = ViewStyle::Record,
                       QWidget* parent = nullptr);
    ~PanelView() override;

    ui::Panel* panel() const { return model_->panel(); }
    void setPanel(ui::Panel* panel);
    PanelModel* panelModel() const { return model_; }
    PanelDelegate* panelDelegate() const { return delegate_; }

    ViewStyle viewStyle() const { return style_; }
    void setViewStyle(ViewStyle style);
    Picture picture() const { return picture_; }
    void setPicture(Picture picture);
    void setImageProvider(ImageProvider provider);
    // Text colour of items without a drawing colour of their own: white on the standard picture.
    QColor defaultTextColour() const;

    PanelItem* itemAt(const QModelIndex& index) const { return model_->itemAt(index); }
    QModelIndex indexOf(const PanelItem* item, int column = PanelModel::CaptionColumn) const {
        return model_->indexOf(item, column);
    }
    // The parts of an item's row in viewport coordinates; empty when the item has no such part or
    // is not displayed.
    QRect captionRect(const PanelItem* item) const;
    QRect valueRect(const PanelItem* item) const;
    QRect dropDownRect(const PanelItem* item) const;
    QRect buttonRect(const PanelItem* item) const;
    PanelHit hitTest(const QPoint& viewportPos, PanelItem** item = nullptr) const;

    // Starts editing an item's value as the user does with F2; false when no editor opened (the
    // item is not typed into, or a handler refused the edit).
    bool editItem(PanelItem* item);
    QWidget* activeEditor() const { return delegate_->openEditor(); }
    // Ends the open edit with what was typed, as leaving the field does; false when the text is
    // refused: the panel's inputRefused says why and the editor stays open with the focus, or,
    // with `dropRefused`, the edit ends silently with nothing written. True when no editor is
    // open.
    bool commitEdit(bool dropRefused = false);

    // Opens an item's drop-down as its arrow does; false when it has none or it was refused.
    bool openDropDown(PanelItem* item);
    // The drop-down on screen: the list, the calendar, or the handlers' window. Null when none.
    QWidget* dropDownWindow() const {
        return dropDown_ && dropDown_->isVisible() ? dropDown_.data() : nullptr;
    }
    void closeDropDown();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;
    // Tab and Shift+Tab go from field to field of a record panel and never leave it.
    bool focusNextPrevChild(bool next) override;

private:
    void connectPanel();
    void onModelReset();
    void onPropertyChanged(PanelItem* item, ItemProperty property);
    void onRedrawChanged(bool on);
    void onPanelStateChanged();
    void onExpandedByUser(const QModelIndex& index, bool expanded);
    void syncRows(const QModelIndex& parent, bool spans);
    void syncSpan(const QModelIndex& index);
    void syncRow(const QModelIndex& index);
    void syncAll();
    void syncCurrent();
    void fitCaptionColumn();
    void applyViewStyle();
    void activate(PanelItem* item, PanelHit hit);
    bool commitOpenEditor();
    // Whether the open editor's text may end its edit; a refusal goes to the panel and the
    // editor gets the focus back.
    bool inputAccepted();
    // The next (or previous) field the user can act on after an item, round the panel; its
    // editor opens when it is typed into. False when the panel has none.
    bool stepTo(PanelItem* from, bool forward);
    bool openList(PanelItem* item);
    bool openDatePicker(PanelItem* item);
    void showDropDown(QWidget* window, PanelItem* item);

    PanelModel* model_;
    PanelDelegate* delegate_;
    ViewStyle style_;
    Picture picture_ = Picture::None;
    QList<QMetaObject::Connection> panelConnections_;
    QPointer<QWidget> dropDown_;
    PanelItem* dropDownItem_ = nullptr;
    bool hiddenByPanel_ = false;
    // The editor whose text was just refused: its close is skipped, it stays open.
    QPointer<QWidget> refusedEditor_;
    bool refusing_ = false;
    // Set while the view follows the panel, so that its own signals are not taken as the user's.
    int syncing_ = 0;
    bool syncPending_ = false;
    bool fitPending_ = false;
    // The press that a release completes: the item, where it was hit, and the model's generation
    // (a rebuilt model makes the pointer meaningless).
    PanelItem* pressedItem_ = nullptr;
    PanelHit pressedHit_ = PanelHit::None;
    quint64 pressedGeneration_ = 0;
};

// The standard look of a bar: the band picture behind it, or the alternative picture. With the
// standard picture and a panel, the panel loses its border and its items are drawn in white, a
// ticked toggle of the bar (101, 102) in black.
void styleSheet(PanelView& bar, ui::Panel* panel = nullptr, bool alternative = false);

// The sheet tab brought forward on screen: the form's sheet tab (its first page on an activity
// sheet), then the frame's focus rule for the selected tab (the explorer, then the page's panel
// when the form is the navigator's current module), then the item of that key in the panel.
// Answers the start of the edit as the headless showSheetTab does.
QString showSheetTab(FormFrame& frame, ui::Panel& panel, const QString& key, const QDateTime& now,
                     QWidget* explorer, int currentNavigatorId);

}  // namespace qm::ui
