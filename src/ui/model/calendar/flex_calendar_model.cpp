#include "ui/model/calendar/flex_calendar_model.h"

#include <QLocale>
#include <stdexcept>

#include "core/dates.h"

namespace qm::ui {

namespace {

const CalendarColour kMonthBand = CalendarColour::fromRgb(192, 192, 255);
const CalendarColour kEvenWeek = CalendarColour::fromRgb(255, 255, 128);
const CalendarColour kOddWeek = CalendarColour::fromRgb(255, 255, 160);
const CalendarColour kOtherMonthWeek = CalendarColour::fromRgb(192, 192, 192);
const CalendarColour kLightGreen = CalendarColour::fromRgb(192, 255, 192);
const CalendarColour kDarkGreen = CalendarColour::fromRgb(128, 255, 128);

const QLocale& french() {
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

QString capitalised(const QString& text) {
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

struct Booking {
    QDate start;
    QDate end;
    QString label;
};

std::optional<Booking> readBooking(const QString& text) {
    const QStringList fields = text.split(QLatin1Char('\t'));
    if (fields.size() < 3)
        return std::nullopt;
    Booking booking{core::readDate(fields[0]), core::readDate(fields[1]), fields[2]};
    if (!booking.start.isValid() || !booking.end.isValid())
        return std::nullopt;
    return booking;
}

}  // namespace

bool CalendarBookings::add(const QString& booking) {
    const QDate start = core::readDate(booking.section(QLatin1Char('\t'), 0, 0));
    if (!start.isValid() || items_.contains(start))
        return false;
    items_.insert(start, booking);
    return true;
}

bool CalendarBookings::add(const QDate& start, const QDate& end, const QString& label) {
    return add(core::formatFrenchDate(start) + QLatin1Char('\t') + core::formatFrenchDate(end) +
               QLatin1Char('\t') + label);
}

FlexCalendarModel::FlexCalendarModel(QObject* parent) : QObject(parent) {
    bookings_.resize(1);
    setRowCount(kHeaderRows);
}

void FlexCalendarModel::setRowCount(int rows) {
    rows = qMax(rows, kHeaderRows);
    cells_.resize(rows, std::vector<CalendarCell>(columns_));
    headings_.resize(rows, false);
    hostChanged();
}

void FlexCalendarModel::setRowLabel(int row, const QString& label, const QVariant& key) {
    if (!validRow(row))
        return;
    cells_[row][0].text = label;
    cells_[row][0].bold = false;
    cells_[row][1].data = key;
    headings_[row] = false;
    hostChanged();
}

QString FlexCalendarModel::rowLabel(int row) const {
    return validRow(row) ? cells_[row][0].text : QString();
}

QVariant FlexCalendarModel::rowKey(int row) const {
    return validRow(row) ? cells_[row][1].data : QVariant();
}

void FlexCalendarModel::setGroupHeading(int row, const QString& caption) {
    if (!validRow(row))
        return;
    cells_[row][0].text = caption;
    cells_[row][0].bold = true;
    cells_[row][1].data = QVariant();
    headings_[row] = true;
    hostChanged();
}

bool FlexCalendarModel::isGroupHeading(int row) const {
    return validRow(row) && headings_[row];
}

void FlexCalendarModel::setDisplay(bool on) {
    if (on == display_)
        return;
    display_ = on;
    if (!display_)
        redraw();
}

void FlexCalendarModel::setDateValue(const QDate& first) {
    if (first == dateValue_)
        return;
    dateValue_ = first;
    redraw();
}

void FlexCalendarModel::setColonnesValue(int days) {
    if (days == colonnes_)
        return;
    colonnes_ = days;
    redraw();
}

void FlexCalendarModel::setInfo(int lastRow) {
    if (lastRow == info_)
        return;
    info_ = lastRow;
    bookings_.assign(std::size_t(qMax(lastRow + 1, 0)), std::nullopt);
    if (lastRow >= 0)
        bookings_[lastRow] = CalendarBookings();
}

const CalendarBookings* FlexCalendarModel::dateInfo(int index) const {
    if (index < 0 || index > info_)
        throw std::out_of_range("DateInfo: index out of range");
    const auto& row = bookings_[index];
    return row ? &*row : nullptr;
}

void FlexCalendarModel::setDateInfo(int index, const CalendarBookings& bookings) {
    if (index < 0 || index > info_)
        throw std::out_of_range("DateInfo: index out of range");
    bookings_[index] = bookings;
}

const CalendarCell& FlexCalendarModel::cell(int row, int column) const {
    static const CalendarCell empty;
    if (!validRow(row) || column < 0 || column >= columns_)
        return empty;
    return cells_[row][column];
}

QDate FlexCalendarModel::lastDay() const {
    return colonnes_ > 0 ? dateValue_.addDays(colonnes_ - 1) : QDate();
}

void FlexCalendarModel::hostChanged() {
    if (!display_)
        emit changed();
}

void FlexCalendarModel::redraw() {
    if (display_ || colonnes_ <= 0 || !dateValue_.isValid())
        return;

    // Day columns are rebuilt; the labels and the host's keys stay.
    columns_ = colonnes_ + kFirstDayColumn;
    for (auto& row : cells_) {
        row.resize(kFirstDayColumn);
        row.resize(columns_);
    }
    spans_.clear();

    const int month = dateValue_.month();
    const int year = dateValue_.year();
    for (int i = 0; i < colonnes_; ++i) {
        const QDate d = dateValue_.addDays(i);
        const int c = kFirstDayColumn + i;
        const bool inMonth = d.month() == month && d.year() == year;
        const int week = d.weekNumber();

        CalendarCell& band = cells_[0][c];
        band.bold = true;
        if (inMonth) {
            band.text = capitalised(french().monthName(d.month())) + QLatin1Char(' ') +
                        QString::number(d.year());
            band.background = kMonthBand;
        } else {
            band.text = QStringLiteral("%1/%2")
                            .arg(d.month(), 2, 10, QLatin1Char('0'))
                            .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
            band.background = CalendarColour::buttonFace();
        }
        cells_[1][c].text = QString::number(week);
        cells_[1][c].background =
            inMonth ? (week % 2 == 0 ? kEvenWeek : kOddWeek) : kOtherMonthWeek;
        cells_[2][c].text = french().dayName(d.dayOfWeek(), QLocale::ShortFormat).left(3);
        cells_[2][c].background = inMonth ? kEvenWeek : CalendarColour::buttonFace();
        cells_[kDayNumberRow][c].text = QString::number(d.day());
        cells_[kDayNumberRow][c].data = d;
    }

    // The month band: neighbouring days of the same text are one cell.
    for (int c = kFirstDayColumn; c < columns_;) {
        int end = c + 1;
        while (end < columns_ && cells_[0][end].text == cells_[0][c].text) ++end;
        if (end - c > 1)
            spans_.append({0, c, end - c});
        c = end;
    }

    const QDate last = lastDay();
    for (int j = kHeaderRows; j < rowCount() && j <= info_; ++j) {
        if (bookings_[j])
            drawBookings(j, *bookings_[j], last);
    }

    currentRow_ = kDayNumberRow;
    currentColumn_ = kFirstDayColumn;
    ++drawCount_;
    emit changed();
}

void FlexCalendarModel::drawBookings(int row, const CalendarBookings& bookings, const QDate& last) {
    // Even rows begin with the lighter green, odd rows with the darker; each booking drawn
    // alternates.
    std::optional<CalendarColour> colour;
    std::vector<int> band(std::size_t(colonnes_), -1);
    int bandNumber = 0;
    for (const QString& text : bookings.items()) {
        const auto booking = readBooking(text);
        if (!booking || booking->end < booking->start)
            continue;
        if (booking->start > last || booking->end < dateValue_)
            continue;
        if (row % 2 == 0) {
            colour = colour == kLightGreen ? kDarkGreen : kLightGreen;
        } else {
            colour = colour == kDarkGreen ? kLightGreen : kDarkGreen;
        }
        const QDate from = qMax(booking->start, dateValue_);
        const QDate to = qMin(booking->end, last);
        // Short bookings show their label in their first cell; long ones across their band.
        const bool longBooking = booking->start.daysTo(booking->end) > 2;
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            const int i = int(dateValue_.daysTo(d));
            CalendarCell& cell = cells_[row][kFirstDayColumn + i];
            cell.data = booking->start;
            cell.text = d == from || longBooking ? booking->label : QString();
            cell.background = *colour;
            band[i] = longBooking ? bandNumber : -1;
        }
        ++bandNumber;
    }
    for (int i = 0; i < colonnes_;) {
        int end = i + 1;
        if (band[i] >= 0) {
            while (end < colonnes_ && band[end] == band[i]) ++end;
            if (end - i > 1)
                spans_.append({row, kFirstDayColumn + i, end - i});
        }
        i = end;
    }
}

bool FlexCalendarModel::mousePress(int row, int column) {
    if (row >= 0 && row < kDayNumberRow && column != 0)
        return false;
    buttonDown_ = true;
    return true;
}

void FlexCalendarModel::mouseRelease() {
    buttonDown_ = false;
    applyCurrentCell();
}

void FlexCalendarModel::setCurrentCell(int row, int column) {
    currentRow_ = row;
    currentColumn_ = column;
    if (!buttonDown_)
        applyCurrentCell();
}

void FlexCalendarModel::applyCurrentCell() {
    if (currentRow_ != kDayNumberRow || currentColumn_ < kFirstDayColumn)
        return;
    const QVariant data = cell(currentRow_, currentColumn_).data;
    if (data.typeId() == QMetaType::QDate)
        setDateValue(data.toDate());
}

QString FlexCalendarModel::toolTip(int row, int column) const {
    if (row < kHeaderRows || row >= rowCount() || row > info_ || column < kFirstDayColumn ||
        column >= columns_ || !bookings_[row]) {
        return {};
    }
    const QVariant data = cells_[row][column].data;
    if (data.typeId() != QMetaType::QDate)
        return {};
    const auto booking = readBooking(bookings_[row]->value(data.toDate()));
    if (!booking)
        return {};
    return rowLabel(row) + QStringLiteral(" du ") + core::formatFrenchDate(booking->start) +
           QStringLiteral(" au ") + core::formatFrenchDate(booking->end);
}

}  // namespace qm::ui
