#include "ui/widgets/date_pickers.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace qm::ui {

CalendarPicker::CalendarPicker(const PickerRange& range, bool closesOnClick, QWidget* parent)
    : QDialog(parent), range_(range), closesOnClick_(closesOnClick) {
    // A drop-down has no window frame of its own: the border tells it from the sheet under it.
    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("pickerBorder"));
    border->setFrameShape(QFrame::Box);
    border->setFrameShadow(QFrame::Plain);
    border->setLineWidth(1);
    QPalette framed = border->palette();
    framed.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    border->setPalette(framed);
    calendar_ = new QCalendarWidget(border);
    const QLocale french(QLocale::French, QLocale::France);
    setLocale(french);
    calendar_->setLocale(french);
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setDateRange(range.first, range.last);
    calendar_->setSelectedDate(QDate::currentDate());
    auto* inner = new QVBoxLayout(border);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(calendar_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(border);

    connect(calendar_, &QCalendarWidget::clicked, this,
            [this](QDate day) { write(day, closesOnClick_); });
    // A double click; Enter never gets here, the key filter takes it first.
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate day) { write(day, true); });
    if (auto* view = calendar_->findChild<QAbstractItemView*>())
        view->installEventFilter(this);
}

void CalendarPicker::setItemValue(const QVariant& value) {
    if (const auto day = pickerDate(value, range_))
        calendar_->setSelectedDate(*day);
}

bool CalendarPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
        write(calendar_->selectedDate(), true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CalendarPicker::keyPressEvent(QKeyEvent* event) {
    if (event->text().isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    write(calendar_->selectedDate(), true);
}

void CalendarPicker::write(const QDate& day, bool close) {
    written_ = valueOf(day);
    emit valueWritten(written_);
    if (close)
        accept();
}

std::optional<QVariant> CalendarPicker::run(CalendarPicker& picker, const QVariant& current) {
    picker.setItemValue(current);
    picker.exec();
    if (!picker.writtenValue().isValid())
        return std::nullopt;
    return picker.writtenValue();
}

DatePicker::DatePicker(QWidget* parent) : CalendarPicker(dayPickerRange(), true, parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

std::optional<QDate> DatePicker::pick(const QVariant& current, QWidget* parent) {
    DatePicker picker(parent);
    const auto value = run(picker, current);
    return value ? std::optional<QDate>(value->toDate()) : std::nullopt;
}

MonthPicker::MonthPicker(QWidget* parent) : CalendarPicker(monthPickerRange(), false, parent) {
    // A border but no window buttons: the picker closes only by writing a month.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
}

std::optional<QString> MonthPicker::pick(const QVariant& current, QWidget* parent) {
    MonthPicker picker(parent);
    const auto value = run(picker, current);
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

}  // namespace qm::ui
