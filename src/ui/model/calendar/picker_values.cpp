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
    QDate date;
    switch (value.typeId()) {
        case QMetaType::QDate:
            date = value.toDate();
            break;
        case QMetaType::QDateTime:
            date = value.toDateTime().date();
            break;
        default: {
            const QString text = value.toString().trimmed();
            static const QRegularExpression month(QStringLiteral("^(\\d{1,2})/(\\d{4})$"));
            const auto m = month.match(text);
            date = m.hasMatch() ? QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1)
                                : core::parseFrenchDate(text);
        }
    }
    if (!date.isValid() || !range.contains(date))
        return std::nullopt;
    return date;
}

QString monthText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("MM/yyyy")) : QString();
}

}  // namespace qm::ui
