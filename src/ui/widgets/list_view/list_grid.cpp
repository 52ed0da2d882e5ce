#include "ui/widgets/list_view/list_grid.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "ui/widgets/list_view/group_bar.h"
#include "ui/widgets/list_view/list_cell_delegate.h"
#include "ui/widgets/list_view/vs_flex_group.h"

namespace qm::ui {

namespace {

// Within this many pixels of a section's edge a press resizes the column.
constexpr int kResizeMargin = 4;

bool carriesListDrag(const QMimeData* mime) {
    return mime && mime->hasFormat(GroupBar::mimeType());
}

}  // namespace

ListGrid::ListGrid(VsFlexGroup& owner) : QTableView(&owner), owner_(owner) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    horizontalHeader()->viewport()->setAcceptDrops(true);
    horizontalHeader()->viewport()->installEventFilter(this);
}

void ListGrid::keyPressEvent(QKeyEvent* event) {
    const bool shift =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Delete) {
        int code = 46;
        owner_.gridKeyDown(code, shift);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        int code = 13;
        owner_.gridKeyDown(code, shift);
        if (code == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        owner_.gridRightClicked(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(pos);
    if (event->button() == Qt::LeftButton && index.isValid() &&
        index.data(ListTableModel::CaptionColumnRole).toBool() &&
        index.data(ListTableModel::GroupRole).toInt() >= 0) {
        const QRect mark = ListCellDelegate::foldMarkRect(
            visualRect(index), index.data(ListTableModel::LevelRole).toInt());
        if (mark.adjusted(-2, -2, 2, 2).contains(pos)) {
            owner_.toggleGroup(index.data(ListTableModel::GroupRole).toInt());
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    owner_.gridDoubleClicked(index.row());
    event->accept();
}

void ListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        owner_.gridCurrentChanged(current.row());
}

void ListGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    owner_.gridSelectionChanged();
}

void ListGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (carriesListDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListGrid::dragMoveEvent(QDragMoveEvent* event) {
    if (carriesListDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListGrid::dropEvent(QDropEvent* event) {
    const GroupBar::Dragged d = GroupBar::dragged(event->mimeData());
    const int target = columnAt(event->position().toPoint().x());
    if (d.kind == 0 || target < 0) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (d.kind == 'h')
        owner_.dropHeaderOnColumn(d.value, target);
    else
        owner_.dropGroupButtonOnColumn(d.value, target);
}

bool ListGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && headerEvent(event))
        return true;
    return QTableView::eventFilter(watched, event);
}

// Every press on a header may become a drag onto the group bar or onto another column; one that
// does not move is a click that sorts. Presses on a section's edge resize it as usual.
bool ListGrid::headerEvent(QEvent* event) {
    QHeaderView* header = horizontalHeader();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            const int section = header->logicalIndexAt(pos.x());
            if (mouse->button() != Qt::LeftButton || section < 0)
                return false;
            const int left = header->sectionViewportPosition(section);
            const int right = left + header->sectionSize(section);
            if ((pos.x() - left < kResizeMargin && header->visualIndex(section) > 0) ||
                right - pos.x() <= kResizeMargin) {
                headerResizing_ = true;
                return false;
            }
            if (mouse->modifiers() != Qt::NoModifier)
                return true;
            pressedSection_ = section;
            pressPos_ = pos;
            return true;
        }
        case QEvent::MouseMove: {
            if (headerResizing_ || pressedSection_ < 0)
                return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            if (!(mouse->buttons() & Qt::LeftButton) ||
                (pos - pressPos_).manhattanLength() < QApplication::startDragDistance())
                return true;
            const int section = pressedSection_;
            pressedSection_ = -1;
            const GroupedList& list = owner_.list();
            // Every column grouped already: the header only sorts.
            if (list.levelCount() >= list.columnCount())
                return true;
            const QString caption = model()->headerData(section, Qt::Horizontal).toString();
            const int grabX = std::clamp(pressPos_.x() - header->sectionViewportPosition(section),
                                         0, owner_.groupBar()->buttonWidth(caption) - 1);
            auto* drag = new QDrag(this);
            drag->setMimeData(GroupBar::headerDrag(section, grabX));
            drag->setPixmap(owner_.groupBar()->buttonPixmap(caption));
            drag->setHotSpot(QPoint(grabX, owner_.groupBar()->headerHeight() / 2));
            drag->exec(Qt::MoveAction);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (headerResizing_) {
                headerResizing_ = false;
                return false;
            }
            if (pressedSection_ < 0)
                return false;
            const int section = pressedSection_;
            pressedSection_ = -1;
            owner_.clickHeader(section);
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!carriesListDrag(drag->mimeData()))
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const GroupBar::Dragged d = GroupBar::dragged(drop->mimeData());
            const int target = header->logicalIndexAt(drop->position().toPoint().x());
            if (d.kind == 0 || target < 0)
                return false;
            drop->acceptProposedAction();
            if (d.kind == 'h')
                owner_.dropHeaderOnColumn(d.value, target);
            else
                owner_.dropGroupButtonOnColumn(d.value, target);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace qm::ui
