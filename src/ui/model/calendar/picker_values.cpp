#include "ui/model/calendar/picker_values.h"

#include <QRegularExpression>

#include "core/dates.h"

namespace qm::ui {

PickerRange dayPickerRange() {
    return {QDate(1900, 1, 1), QDate(2050, 12, 31)};
}

PickerRange monthPickerRange() {
    return {QDate(2000, 1, 1), QDate(9999, 12, 31)};
}

std::optional<QDate> pickerDate(const QVariant& value, const PickerRange& range) {
    // A month picker's "MM/yyyy" is its first day; anything else is read as any date is.
    static const QRegularExpression month(QStringLiteral("^(\\d{1,2})/(\\d{4})$"));
    const auto m = month.match(value.toString().trimmed());
    const QDate date = m.hasMatch() ? QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1)
                                    : core::readDate(value);
    if (!date.isValid() || !range.contains(date))
        return std::nullopt;
    return date;
}

QString monthText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("MM/yyyy")) : QString();
}

}  // namespace qm::ui
