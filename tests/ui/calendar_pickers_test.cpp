#include <gtest/gtest.h>

#include "ui/model/calendar/picker_values.h"

using namespace qm::ui;

namespace {

TEST(CalendarPickers, ValuesThePickersOpenOn) {
    const struct {
        QVariant value;
        PickerRange range;
        QDate expected;  // invalid: the picker stays where it is
    } cases[] = {
        {QVariant(QDate(2024, 3, 15)), dayPickerRange(), QDate(2024, 3, 15)},
        {QVariant(QDateTime(QDate(2024, 3, 15), QTime(10, 30))), dayPickerRange(),
         QDate(2024, 3, 15)},
        {QStringLiteral("15/03/2024"), dayPickerRange(), QDate(2024, 3, 15)},
        {QStringLiteral(" 150324 "), dayPickerRange(), QDate(2024, 3, 15)},
        {QStringLiteral("03/2024"), monthPickerRange(), QDate(2024, 3, 1)},
        {QStringLiteral("3/2024"), monthPickerRange(), QDate(2024, 3, 1)},
        {QStringLiteral("13/2024"), monthPickerRange(), QDate()},
        {QStringLiteral(""), monthPickerRange(), QDate()},
        {QVariant(), dayPickerRange(), QDate()},
        {QStringLiteral("31/02/2024"), dayPickerRange(), QDate()},
        // Outside what the picker shows.
        {QStringLiteral("01/01/2051"), dayPickerRange(), QDate()},
        {QStringLiteral("31/12/1899"), dayPickerRange(), QDate()},
        {QStringLiteral("12/1999"), monthPickerRange(), QDate()},
        {QStringLiteral("01/01/2051"), monthPickerRange(), QDate(2051, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const auto date = pickerDate(c.value, c.range);
        EXPECT_EQ(date.value_or(QDate()), c.expected);
    }
}

TEST(CalendarPickers, MonthTextIsTheSameForEveryDayOfTheMonth) {
    EXPECT_EQ(monthText(QDate(2024, 3, 1)), QStringLiteral("03/2024"));
    EXPECT_EQ(monthText(QDate(2024, 3, 31)), QStringLiteral("03/2024"));
    EXPECT_EQ(monthText(QDate(2031, 11, 15)), QStringLiteral("11/2031"));
    EXPECT_TRUE(monthText(QDate()).isEmpty());
}

}  // namespace
