#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace qm::ui {

struct PickerRange {
    QDate first;
    QDate last;
    bool contains(const QDate& date) const { return date >= first && date <= last; }
};

// The day picker shows 1900 to 2050, the month picker 2000 to 9999.
PickerRange dayPickerRange();
PickerRange monthPickerRange();

// The day a picker opens on for an item's value: a date, a date-time, a date typed in French
// order, or a month "MM/yyyy" (its first day). None when the value is no date or the picker
// cannot show it; the picker then stays on the day it shows.
std::optional<QDate> pickerDate(const QVariant& value, const PickerRange& range);

// The month picker's value: "MM/yyyy".
QString monthText(const QDate& date);

}  // namespace qm::ui
