#include "ui/widgets/panel_view/panel_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "ui/model/dates/sheet_date_items.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/input_checks.h"
#include "ui/widgets/date_pickers.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/panel_view/band_view.h"
#include "ui/widgets/panel_view/entry_list_popup.h"
#include "ui/widgets/panel_view/sheet_style.h"

namespace qm::ui {

namespace {

// The two band pictures: a deep blue one under white captions, and a pale alternative.
QLinearGradient bandPicture(PanelView::Picture picture, const QRect& area) {
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    if (picture == PanelView::Picture::Standard) {
        gradient.setColorAt(0, QColor(0x4A, 0x72, 0xB8));
        gradient.setColorAt(1, QColor(0x1E, 0x3C, 0x78));
    } else {
        gradient.setColorAt(0, QColor(0xF6, 0xF9, 0xFD));
        gradient.setColorAt(1, QColor(0xC9, 0xD9, 0xF0));
    }
    return gradient;
}

// What the panel lets the user act on, as it decides itself: the panel shown, the item and the
// items it belongs to shown and enabled.
bool takesUserAction(const ui::Panel& panel, const PanelItem* item) {
    if (!item || item->panel() != &panel || !panel.isVisible())
        return false;
    for (const PanelItem* i = item; i; i = i->owner())
        if (!i->isEnabled() || !i->isVisible())
            return false;
    return true;
}

}  // namespace

PanelView::PanelView(ui::Panel* panel, ViewStyle style, QWidget* parent)
    : QTreeView(parent),
      model_(new PanelModel(nullptr, this)),
      delegate_(new PanelDelegate(this)),
      style_(style) {
    setModel(model_);
    setItemDelegate(delegate_);
    setHeaderHidden(true);
    setUniformRowHeights(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A single click on a value starts its edit (see activate); the tree's own triggers are the
    // double click and the keys.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(PanelModel::CaptionColumn, QHeaderView::Interactive);
    connect(model_, &QAbstractItemModel::modelReset, this, &PanelView::onModelReset);
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { onExpandedByUser(index, true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { onExpandedByUser(index, false); });
    model_->setImageProvider(standardBandImage);
    applyViewStyle();
    setPanel(panel);
}

PanelView::~PanelView() {
    closeDropDown();
}

void PanelView::setPanel(ui::Panel* panel) {
    closeDropDown();
    for (const auto& c : panelConnections_) disconnect(c);
    panelConnections_.clear();
    model_->setPanel(panel);
    connectPanel();
    syncAll();
}

void PanelView::connectPanel() {
    ui::Panel* p = panel();
    if (!p)
        return;
    // The model is connected first, so its rows are up to date when these run.
    panelConnections_ << connect(p, &ui::Panel::propertyChanged, this,
                                 &PanelView::onPropertyChanged)
                      << connect(p, &ui::Panel::redrawChanged, this, &PanelView::onRedrawChanged)
                      << connect(p, &ui::Panel::stateChanged, this, &PanelView::onPanelStateChanged)
                      << connect(p, &ui::Panel::focusRequested, this,
                                 [this] { setFocus(Qt::OtherFocusReason); });
}

void PanelView::setViewStyle(ViewStyle style) {
    if (style == style_)
        return;
    style_ = style;
    applyViewStyle();
    scheduleDelayedItemsLayout();
}

void PanelView::applyViewStyle() {
    setIndentation(style_ == ViewStyle::SideBar ? 10 : 14);
    // A bar shows no current row, only the item under the mouse.
    setSelectionMode(style_ == ViewStyle::SideBar ? QAbstractItemView::NoSelection
                                                  : QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    QPalette pal = palette();
    if (picture_ != Picture::None) {
        pal.setColor(QPalette::Base, Qt::transparent);
        viewport()->setAutoFillBackground(false);
    } else {
        pal.setColor(QPalette::Base,
                     style_ == ViewStyle::SideBar ? QColor(0xE8, 0xEF, 0xF9) : QColor(Qt::white));
        viewport()->setAutoFillBackground(true);
    }
    // A pale selection, so that the row under it keeps its look (and its colours) readable.
    pal.setColor(QPalette::Highlight, QColor(0xC5, 0xD9, 0xF1));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    const QColor text = defaultTextColour();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::WindowText, text);
    setPalette(pal);
    viewport()->update();
}

void PanelView::setPicture(Picture picture) {
    if (picture == picture_)
        return;
    picture_ = picture;
    applyViewStyle();
}

QColor PanelView::defaultTextColour() const {
    return picture_ == Picture::Standard ? QColor(Qt::white) : QColor(Qt::black);
}

void PanelView::setImageProvider(ImageProvider provider) {
    model_->setImageProvider(std::move(provider));
}

// ---- following the panel ----

void PanelView::onModelReset() {
    // A drop-down of an item that is gone has nothing left to write to.
    if (dropDown_ && !model_->indexOf(dropDownItem_).isValid())
        closeDropDown();
    if (panel() && !panel()->redraw()) {
        syncPending_ = true;
        return;
    }
    syncAll();
}

void PanelView::syncAll() {
    ++syncing_;
    // Spans first: setting one lays the tree out when a layout is pending, which the hidden rows
    // and the fold states only ask for.
    syncRows(QModelIndex(), true);
    syncRows(QModelIndex(), false);
    syncCurrent();
    --syncing_;
    syncPending_ = false;
    fitPending_ = true;
    viewport()->update();
    onPanelStateChanged();
}

void PanelView::syncRows(const QModelIndex& parent, bool spans) {
    const int rows = model_->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model_->index(row, PanelModel::CaptionColumn, parent);
        if (spans)
            syncSpan(index);
        else
            syncRow(index);
        if (model_->rowCount(index) > 0)
            syncRows(index, spans);
    }
}

void PanelView::syncSpan(const QModelIndex& index) {
    const PanelItem* item = model_->itemAt(index);
    const bool span = item && !hasValueCell(item->itemType());
    if (isFirstColumnSpanned(index.row(), index.parent()) != span)
        setFirstColumnSpanned(index.row(), index.parent(), span);
}

void PanelView::syncRow(const QModelIndex& index) {
    const PanelItem* item = model_->itemAt(index);
    if (!item)
        return;
    ++syncing_;
    if (isRowHidden(index.row(), index.parent()) == item->isVisible())
        setRowHidden(index.row(), index.parent(), !item->isVisible());
    if (model_->rowCount(index) > 0 && isExpanded(index) != item->isExpanded())
        setExpanded(index, item->isExpanded());
    --syncing_;
}

void PanelView::syncCurrent() {
    const PanelItem* selected = panel() ? panel()->selectedItem() : nullptr;
    const QModelIndex index = selected ? model_->indexOf(selected) : QModelIndex();
    if (index == currentIndex().siblingAtColumn(PanelModel::CaptionColumn))
        return;
    ++syncing_;
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(
            index, style_ == ViewStyle::SideBar
                       ? QItemSelectionModel::NoUpdate
                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    }
    --syncing_;
}

void PanelView::fitCaptionColumn() {
    // Wide enough for the captions of the valued items, leaving the values room to show.
    int width = 80;
    const QFontMetrics fm(font());
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex index = model_->index(row, PanelModel::CaptionColumn, parent);
            const PanelItem* item = model_->itemAt(index);
            if (item && item->isVisible() && hasValueCell(item->itemType()))
                width = qMax(width, (depth + 1) * indentation() +
                                        fm.horizontalAdvance(index.data().toString()) + 24);
            walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    const int room = qMax(120, viewport()->width() * 3 / 5);
    setColumnWidth(PanelModel::CaptionColumn, qMin(width, room));
}

void PanelView::onPropertyChanged(PanelItem* item, ItemProperty property) {
    if (item == dropDownItem_ && property == ItemProperty::SubItems) {
        if (auto* list = qobject_cast<EntryListPopup*>(dropDown_.data()))
            list->setEntries(item->entryCaptions(), item->entryCaptions().indexOf(item->text()));
    }
    const QModelIndex index = model_->indexOf(item);
    if (!index.isValid())
        return;
    const bool drawing = panel()->redraw();
    switch (property) {
        case ItemProperty::Visibility:
        case ItemProperty::Type:
        case ItemProperty::Expanded:
            if (!drawing) {
                syncPending_ = true;
                break;
            }
            if (property == ItemProperty::Type)
                syncSpan(index);
            syncRow(index);
            if (property != ItemProperty::Expanded)
                fitPending_ = true;
            break;
        case ItemProperty::Selected:
            if (drawing)
                syncCurrent();
            else
                syncPending_ = true;
            break;
        case ItemProperty::Caption:
            if (hasValueCell(item->itemType()))
                fitPending_ = true;
            break;
        default:
            break;
    }
}

void PanelView::onRedrawChanged(bool on) {
    if (!on) {
        viewport()->setUpdatesEnabled(false);
        return;
    }
    if (syncPending_)
        syncAll();
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
}

void PanelView::onPanelStateChanged() {
    const ui::Panel* p = panel();
    if (!p)
        return;
    setFrameShape(p->borderStyle() == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
    if (!p->isVisible() && !isHidden()) {
        hiddenByPanel_ = true;
        hide();
    } else if (p->isVisible() && hiddenByPanel_) {
        hiddenByPanel_ = false;
        show();
    }
}

void PanelView::onExpandedByUser(const QModelIndex& index, bool expanded) {
    if (syncing_)
        return;
    PanelItem* item = model_->itemAt(index);
    if (!item || item->isExpanded() == expanded)
        return;
    if (!panel()->userSetExpanded(item, expanded)) {
        ++syncing_;
        setExpanded(index, item->isExpanded());
        --syncing_;
    }
}

void PanelView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (syncing_ || !current.isValid())
        return;
    PanelItem* item = model_->itemAt(current);
    if (item && !item->isSelected())
        panel()->userSelect(item);
}

void PanelView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // An editor released by a rebuilt panel (its commit ran handlers that changed the items)
    // belongs to the view no more.
    if (editor != delegate_->openEditor())
        return;
    if (editor == refusedEditor_) {
        refusedEditor_ = nullptr;
        return;
    }
    const bool step = hint == QAbstractItemDelegate::EditNextItem ||
                      hint == QAbstractItemDelegate::EditPreviousItem;
    PanelItem* from = delegate_->editedItem();
    const quint64 generation = model_->generation();
    QTreeView::closeEditor(editor, step ? QAbstractItemDelegate::NoHint : hint);
    if (step)
        stepTo(generation == model_->generation() ? from : panel()->selectedItem(),
               hint == QAbstractItemDelegate::EditNextItem);
}

void PanelView::commitData(QWidget* editor) {
    if (editor == delegate_->openEditor() && !inputAccepted()) {
        refusedEditor_ = editor;
        return;
    }
    QTreeView::commitData(editor);
}

bool PanelView::inputAccepted() {
    PanelItem* item = delegate_->editedItem();
    ui::Panel* p = panel();
    if (!item || !p)
        return true;
    // The refusal on screen took the focus from the editor: that is no new commit.
    if (refusing_)
        return false;
    const QString text = delegate_->editorText();
    if (inputRefusal(*item, text, QDate::currentDate()).isEmpty())
        return true;
    QPointer<QWidget> editor = delegate_->openEditor();
    refusing_ = true;
    p->userCheckInput(item, text);
    refusing_ = false;
    if (editor) {
        // The message closed, the window takes the keys again (its shortcuts included).
        if (editor->window() && !editor->window()->isActiveWindow())
            editor->window()->activateWindow();
        editor->setFocus(Qt::OtherFocusReason);
        // Where the focus was going when the field was left: it comes back to the field.
        QTimer::singleShot(0, editor, [editor] {
            if (editor)
                editor->setFocus(Qt::OtherFocusReason);
        });
    }
    return false;
}

bool PanelView::commitEdit(bool dropRefused) {
    QWidget* editor = delegate_->openEditor();
    PanelItem* item = delegate_->editedItem();
    if (dropRefused && editor && item &&
        !inputRefusal(*item, delegate_->editorText(), QDate::currentDate()).isEmpty()) {
        QTreeView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return false;
    }
    return commitOpenEditor();
}

bool PanelView::stepTo(PanelItem* from, bool forward) {
    ui::Panel* p = panel();
    if (!p || p->count() == 0)
        return false;
    const int count = p->count();
    int position = from ? p->positionOf(from) : 0;
    if (position == 0)
        position = forward ? 0 : count + 1;
    for (int n = 0; n < count; ++n) {
        position = forward ? position % count + 1 : (position + count - 2) % count + 1;
        PanelItem* item = p->at(position);
        if (!item || !item->isDisplayed() || !item->isEnabled())
            continue;
        const int type = item->itemType();
        if (!isEditableType(type) && !isTickType(type))
            continue;
        if (isEditableType(type) && editItem(item))
            return true;
        setCurrentIndex(model_->indexOf(item));
        return true;
    }
    return false;
}

bool PanelView::focusNextPrevChild(bool next) {
    ui::Panel* p = panel();
    if (style_ != ViewStyle::Record || !p || !p->isVisible() || !isVisible())
        return QTreeView::focusNextPrevChild(next);
    if (delegate_->openEditor())
        return true;  // the editor's own Tab moves on once its text is taken
    // A panel with nothing to type or tick lets the focus go on.
    return stepTo(model_->itemAt(currentIndex()), next) || QTreeView::focusNextPrevChild(next);
}

// ---- geometry ----

QRect PanelView::captionRect(const PanelItem* item) const {
    return visualRect(model_->indexOf(item, PanelModel::CaptionColumn));
}

QRect PanelView::valueRect(const PanelItem* item) const {
    if (!item || !hasValueCell(item->itemType()))
        return {};
    return visualRect(model_->indexOf(item, PanelModel::ValueColumn));
}

QRect PanelView::dropDownRect(const PanelItem* item) const {
    const QRect cell = valueRect(item);
    return cell.isEmpty() ? QRect() : PanelDelegate::dropDownRect(cell, *item);
}

QRect PanelView::buttonRect(const PanelItem* item) const {
    const QRect cell = valueRect(item);
    return cell.isEmpty() ? QRect() : PanelDelegate::buttonRect(cell, *item);
}

PanelHit PanelView::hitTest(const QPoint& pos, PanelItem** hitItem) const {
    if (hitItem)
        *hitItem = nullptr;
    const QModelIndex index = indexAt(pos);
    PanelItem* item = model_->itemAt(index);
    if (!item)
        return PanelHit::None;
    if (hitItem)
        *hitItem = item;
    const QRect caption = visualRect(index.siblingAtColumn(PanelModel::CaptionColumn));
    if (pos.x() < caption.left())
        return PanelHit::Branch;
    if (!hasValueCell(item->itemType()) || index.column() == PanelModel::CaptionColumn)
        return PanelHit::Caption;
    const QRect cell = visualRect(index.siblingAtColumn(PanelModel::ValueColumn));
    if (PanelDelegate::dropDownRect(cell, *item).contains(pos))
        return PanelHit::DropDown;
    if (PanelDelegate::buttonRect(cell, *item).contains(pos))
        return PanelHit::Button;
    return PanelHit::Value;
}

// ---- the user's actions ----

bool PanelView::editItem(PanelItem* item) {
    const QModelIndex index = model_->indexOf(item, PanelModel::ValueColumn);
    if (!index.isValid() || !isEditableType(item->itemType()))
        return false;
    if (delegate_->editedItem() == item)
        return true;
    // Another field open: its text is taken first, as when the user clicks elsewhere.
    if (delegate_->openEditor()) {
        const quint64 generation = model_->generation();
        if (!commitOpenEditor() || generation != model_->generation())
            return false;
    }
    setCurrentIndex(index.siblingAtColumn(PanelModel::CaptionColumn));
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    return delegate_->editedItem() == item;
}

void PanelView::activate(PanelItem* item, PanelHit hit) {
    ui::Panel* p = panel();
    if (!p || !item)
        return;
    switch (hit) {
        case PanelHit::None:
        case PanelHit::Branch:
            return;
        case PanelHit::Button:
            p->userPressButton(item);
            return;
        case PanelHit::DropDown:
            openDropDown(item);
            return;
        case PanelHit::Caption:
        case PanelHit::Value:
            break;
    }
    const quint64 generation = model_->generation();
    if (item->itemType() == ItemType::Group)
        p->userSetExpanded(item, !item->isExpanded());
    p->userClick(item);
    // Handlers may have rebuilt the panel: the pointer is then not to be trusted any more.
    if (model_->generation() == generation && hit == PanelHit::Value &&
        isEditableType(item->itemType()))
        editItem(item);
}

bool PanelView::commitOpenEditor() {
    QWidget* editor = delegate_->openEditor();
    if (!editor)
        return true;
    if (!inputAccepted())
        return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void PanelView::mousePressEvent(QMouseEvent* event) {
    PanelItem* item = nullptr;
    PanelHit hit = hitTest(event->position().toPoint(), &item);
    if (event->button() == Qt::LeftButton &&
        (hit == PanelHit::Button || hit == PanelHit::DropDown)) {
        // The arrow and the button act on release; the text being typed is committed first.
        if (delegate_->openEditor()) {
            if (!commitOpenEditor()) {
                event->accept();
                return;
            }
            hit = hitTest(event->position().toPoint(), &item);
        }
        pressedItem_ = item;
        pressedHit_ = hit;
        pressedGeneration_ = model_->generation();
        if (item)
            setCurrentIndex(model_->indexOf(item));
        event->accept();
        return;
    }
    pressedItem_ = item;
    pressedHit_ = hit;
    pressedGeneration_ = model_->generation();
    QTreeView::mousePressEvent(event);
}

void PanelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    PanelItem* item = nullptr;
    const PanelHit hit = hitTest(event->position().toPoint(), &item);
    const PanelHit pressed = pressedHit_;
    const bool samePress =
        item && item == pressedItem_ && pressedGeneration_ == model_->generation();
    pressedItem_ = nullptr;
    pressedHit_ = PanelHit::None;
    if (pressed == PanelHit::Button || pressed == PanelHit::DropDown) {
        if (samePress && hit == pressed)
            activate(item, hit);
        event->accept();
        return;
    }
    const quint64 generation = model_->generation();
    QTreeView::mouseReleaseEvent(event);
    if (samePress && generation == model_->generation())
        activate(item, hit);
}

void PanelView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click is a click as well (a tick goes back, a group folds
    // again); the editor of a value is already open from the first.
    PanelItem* item = nullptr;
    pressedHit_ = hitTest(event->position().toPoint(), &item);
    pressedItem_ = item;
    pressedGeneration_ = model_->generation();
    if (pressedHit_ == PanelHit::Button || pressedHit_ == PanelHit::DropDown) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void PanelView::keyPressEvent(QKeyEvent* event) {
    PanelItem* item = model_->itemAt(currentIndex());
    if (!item || state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (key == Qt::Key_F4 || (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        if (item->dropDown() != DropDown::None && hasValueCell(item->itemType())) {
            openDropDown(item);
            event->accept();
            return;
        }
    }
    if (isEditableType(item->itemType())) {
        const QModelIndex value = model_->indexOf(item, PanelModel::ValueColumn);
        if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            editItem(item);
            event->accept();
            return;
        }
        if (plain && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            if (edit(value, QAbstractItemView::AnyKeyPressed, event))
                return;
        }
    } else if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        activate(item, PanelHit::Caption);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// ---- drop-downs ----

bool PanelView::openDropDown(PanelItem* item) {
    if (!panel() || !model_->indexOf(item).isValid() || !hasValueCell(item->itemType()))
        return false;
    if (delegate_->openEditor()) {
        const quint64 generation = model_->generation();
        if (!commitOpenEditor() || generation != model_->generation())
            return false;
    }
    switch (item->dropDown()) {
        case DropDown::List:
            return openList(item);
        case DropDown::Date:
        case DropDown::Month:
            return openDatePicker(item);
        case DropDown::None:
            break;
    }
    return false;
}

bool PanelView::openList(PanelItem* item) {
    closeDropDown();
    ui::Panel* p = panel();
    if (!p->userOpenList(item))
        return false;
    // The handlers may have removed the item along with its neighbours.
    if (!model_->indexOf(item).isValid())
        return false;
    const QStringList captions = item->entryCaptions();
    auto* popup = new EntryListPopup(captions, captions.indexOf(item->text()), this);
    connect(popup, &EntryListPopup::chosen, this, [this, item](int row) {
        if (!panel() || !model_->indexOf(item).isValid())
            return;
        if (PanelItem* entry = item->subItem(row + 1))
            panel()->userChooseEntry(item, entry);
    });
    showDropDown(popup, item);
    return true;
}

bool PanelView::openDatePicker(PanelItem* item) {
    closeDropDown();
    ui::Panel* p = panel();
    if (!takesUserAction(*p, item))
        return false;
    QObject* placed = p->userDateDropDown(item);
    if (!model_->indexOf(item).isValid())
        return false;
    if (auto* window = qobject_cast<QWidget*>(placed)) {
        showDropDown(window, item);
        return true;
    }
    if (placed)
        return false;
    // A date item's typed text is completed first; with the user's "Calendrier2" nothing opens.
    if (item->dropDown() == DropDown::Date &&
        (!runSheetDateArrow(*p, item, {}, QDate::currentDate()) ||
         !model_->indexOf(item).isValid()))
        return false;

    // No picker of the handlers: the shared day or month picker, each day written being an edit
    // of the item, as if typed (the edit-start handlers may refuse it).
    if (p->userBeginEdit(item).cancel)
        return false;
    CalendarPicker* picker = nullptr;
    if (item->dropDown() == DropDown::Month)
        picker = new MonthPicker(this);
    else
        picker = new DatePicker(this);
    picker->setItemValue(item->text());
    connect(picker, &CalendarPicker::valueWritten, this, [this, item](const QVariant& value) {
        ui::Panel* p = panel();
        if (!p || !model_->indexOf(item).isValid())
            return;
        // The picker stays open after a click: the next day written is a new edit.
        if (p->editingItem() != item && p->userBeginEdit(item).cancel)
            return;
        p->userEndEdit(item, value.typeId() == QMetaType::QDate
                                 ? value.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                 : value.toString());
    });
    connect(picker, &QDialog::finished, this, [this, item, picker] {
        if (panel() && panel()->editingItem() == item)
            panel()->userCancelEdit();
        picker->deleteLater();
    });
    showDropDown(picker, item);
    return true;
}

void PanelView::showDropDown(QWidget* window, PanelItem* item) {
    QRect cell = valueRect(item);
    if (cell.isEmpty())
        cell = captionRect(item);
    if (window->windowType() != Qt::Popup)
        window->setWindowFlags(Qt::Popup);
    if (!window->testAttribute(Qt::WA_Resized))
        window->resize(window->sizeHint());
    QSize size = window->size();
    if (qobject_cast<EntryListPopup*>(window))
        size.setWidth(qMax(size.width(), cell.width()));
    window->resize(size);
    QPoint at = viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1));
    // The shared calendars drop down under their arrow, right edges aligned.
    if (const QRect arrow = dropDownRect(item);
        qobject_cast<CalendarPicker*>(window) && !arrow.isEmpty())
        at = viewport()->mapToGlobal(QPoint(arrow.right() + 1 - size.width(), arrow.bottom() + 1));
    // Kept on the screen: above the item when there is no room below it.
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + size.height() > room.bottom())
            at.setY(viewport()->mapToGlobal(cell.topLeft()).y() - size.height() - 1);
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - size.width())));
        at.setY(qMax(room.top(), at.y()));
    }
    window->move(at);
    dropDown_ = window;
    dropDownItem_ = item;
    window->show();
    window->setFocus(Qt::PopupFocusReason);
}

void PanelView::closeDropDown() {
    QPointer<QWidget> window = dropDown_;
    dropDown_ = nullptr;
    dropDownItem_ = nullptr;
    if (window)
        window->close();
}

// ---- drawing ----

void PanelView::paintEvent(QPaintEvent* event) {
    // The caption column is fitted once before drawing rather than at every change of a load.
    if (fitPending_) {
        fitPending_ = false;
        fitCaptionColumn();
    }
    if (picture_ != Picture::None) {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), bandPicture(picture_, viewport()->rect()));
    }
    QTreeView::paintEvent(event);
}

void PanelView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    fitPending_ = true;
}

void PanelView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    // A group's band runs under its fold mark too.
    const PanelItem* item = model_->itemAt(index);
    if (item && item->itemType() == ItemType::Group && style_ == ViewStyle::Record)
        PanelDelegate::paintGroupBand(painter, rect);
    QTreeView::drawBranches(painter, rect, index);
}

// ---- the bars' look ----

void styleSheet(PanelView& bar, ui::Panel* panel, bool alternative) {
    bar.setPicture(alternative ? PanelView::Picture::Alternative : PanelView::Picture::Standard);
    bar.show();
    if (!alternative && panel)
        styleSheetItems(*panel);
}

QString showSheetTab(FormFrame& frame, ui::Panel& panel, const QString& key, const QDateTime& now,
                     QWidget* explorer, int currentNavigatorId) {
    SheetBase& form = frame.sheet();
    form.setMode(SheetMode);
    if (auto* activity = qobject_cast<ActivitySheetBase*>(&form);
        activity && activity->pageCount() > 0)
        activity->setPage(1);
    frame.focusSelectedTab(explorer, currentNavigatorId);
    focusSheetItem(panel, key);
    return now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace qm::ui
