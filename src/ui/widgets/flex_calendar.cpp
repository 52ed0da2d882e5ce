#include "ui/widgets/flex_calendar.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>

namespace qm::ui {

namespace {

// Twips as drawn on a 96 dpi screen.
constexpr int kMonthRowHeight = 28;  // 420 twips
constexpr int kRowHeight = 23;       // 350 twips

QVariant brush(const CalendarColour& colour, const QPalette& palette) {
    switch (colour.kind) {
        case CalendarColour::Kind::ButtonFace:
            return palette.button();
        case CalendarColour::Kind::Rgb:
            return QBrush(QColor::fromRgb(colour.rgb));
        case CalendarColour::Kind::None:
            break;
    }
    return {};
}

}  // namespace

// The day columns of the calendar for the view; the label column is the vertical header.
class CalendarTableModel : public QAbstractTableModel {
public:
    CalendarTableModel(const FlexCalendarModel& calendar, const QWidget* view)
        : QAbstractTableModel(nullptr), calendar_(calendar), view_(view) {}

    void reset() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : calendar_.rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : calendar_.columnCount() - FlexCalendarModel::kFirstDayColumn;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const int column = index.column() + FlexCalendarModel::kFirstDayColumn;
        const CalendarCell& cell = calendar_.cell(index.row(), column);
        switch (role) {
            case Qt::DisplayRole:
                return cell.text;
            case Qt::BackgroundRole:
                return brush(cell.background, view_->palette());
            case Qt::FontRole:
                if (cell.bold) {
                    QFont font = view_->font();
                    font.setBold(true);
                    return font;
                }
                return {};
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            case Qt::ToolTipRole: {
                const QString tip = calendar_.toolTip(index.row(), column);
                return tip.isEmpty() ? QVariant() : QVariant(tip);
            }
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Vertical)
            return {};
        const bool heading = calendar_.isGroupHeading(section);
        switch (role) {
            case Qt::DisplayRole:
                return calendar_.rowLabel(section);
            case Qt::FontRole:
                if (heading) {
                    QFont font = view_->font();
                    font.setBold(true);
                    return font;
                }
                return {};
            case Qt::ForegroundRole:
                return heading ? QVariant(QBrush(QColor(0, 0, 255))) : QVariant();
            case Qt::TextAlignmentRole:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            default:
                return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    const FlexCalendarModel& calendar_;
    const QWidget* view_;
};

FlexCalendar::FlexCalendar(QWidget* parent)
    : QTableView(parent), table_(new CalendarTableModel(calendar_, this)) {
    table_->setParent(this);
    setModel(table_);
    horizontalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setBackgroundRole(QPalette::Dark);
    connect(&calendar_, &FlexCalendarModel::changed, this, [this] {
        // The model may redraw from inside the view's own current-cell change: the view follows
        // once that has returned.
        if (!syncing_) {
            refresh();
        } else if (!refreshPending_) {
            refreshPending_ = true;
            QTimer::singleShot(0, this, [this] {
                refreshPending_ = false;
                refresh();
            });
        }
    });
    refresh();
}

FlexCalendar::~FlexCalendar() = default;

void FlexCalendar::refresh() {
    syncing_ = true;
    table_->reset();
    clearSpans();
    for (const CalendarSpan& span : calendar_.spans()) {
        setSpan(span.row, span.column - FlexCalendarModel::kFirstDayColumn, 1, span.columns);
    }
    // Day columns share one width: that of the widest week number, day name or day.
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(QStringLiteral("00")) + 12;
    const int days = table_->columnCount();
    for (int row = 1; row <= FlexCalendarModel::kDayNumberRow; ++row) {
        for (int c = 0; c < days; ++c) {
            const QString& text = calendar_.cell(row, c + FlexCalendarModel::kFirstDayColumn).text;
            width = qMax(width, metrics.horizontalAdvance(text) + 12);
        }
    }
    for (int c = 0; c < days; ++c) setColumnWidth(c, width);
    for (int row = 0; row < table_->rowCount(); ++row) {
        setRowHeight(row, row == 0 ? kMonthRowHeight : kRowHeight);
    }
    const int column = calendar_.currentColumn() - FlexCalendarModel::kFirstDayColumn;
    if (column >= 0 && column < days) {
        setCurrentIndex(table_->index(calendar_.currentRow(), column));
    }
    syncing_ = false;
}

void FlexCalendar::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() &&
        !calendar_.mousePress(index.row(), index.column() + FlexCalendarModel::kFirstDayColumn)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void FlexCalendar::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    calendar_.mouseRelease();
}

void FlexCalendar::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid())
        return;
    syncing_ = true;
    calendar_.setCurrentCell(current.row(), current.column() + FlexCalendarModel::kFirstDayColumn);
    syncing_ = false;
}

}  // namespace qm::ui
