#include <gtest/gtest.h>

#include <algorithm>

#include "rules/public_holidays.h"

using namespace qm::rules;

namespace {

TEST(EasterSunday, KnownYears) {
    const struct {
        int year;
        QDate easter;
    } cases[] = {
        {2008, {2008, 3, 23}}, {2024, {2024, 3, 31}}, {2025, {2025, 4, 20}}, {2026, {2026, 4, 5}},
        {2038, {2038, 4, 25}}, {2285, {2285, 3, 22}}, {1583, {1583, 4, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(easterSunday(c.year), c.easter) << c.year;
    }
    EXPECT_FALSE(easterSunday(1582).isValid());
}

TEST(FrenchPublicHolidays, FixedAndEasterDerivedDays) {
    EXPECT_EQ(frenchPublicHolidays(2024), (QList<QDate>{{2024, 1, 1},
                                                        {2024, 4, 1},
                                                        {2024, 5, 1},
                                                        {2024, 5, 8},
                                                        {2024, 5, 9},
                                                        {2024, 5, 20},
                                                        {2024, 7, 14},
                                                        {2024, 8, 15},
                                                        {2024, 11, 1},
                                                        {2024, 11, 11},
                                                        {2024, 12, 25}}));
    const struct {
        int year;
        QDate easterMonday, ascension, whitMonday;
    } movable[] = {
        {2025, {2025, 4, 21}, {2025, 5, 29}, {2025, 6, 9}},
        {2026, {2026, 4, 6}, {2026, 5, 14}, {2026, 5, 25}},
    };
    for (const auto& m : movable) {
        const QList<QDate> days = frenchPublicHolidays(m.year);
        EXPECT_EQ(days.size(), 11) << m.year;
        EXPECT_TRUE(days.contains(m.easterMonday)) << m.year;
        EXPECT_TRUE(days.contains(m.ascension)) << m.year;
        EXPECT_TRUE(days.contains(m.whitMonday)) << m.year;
        EXPECT_TRUE(std::is_sorted(days.begin(), days.end())) << m.year;
    }
    // Ascension on 1 May: one day, still in date order.
    const QList<QDate> y2008 = frenchPublicHolidays(2008);
    EXPECT_EQ(y2008.size(), 10);
    EXPECT_EQ(y2008.count(QDate(2008, 5, 1)), 1);
    EXPECT_TRUE(std::is_sorted(y2008.begin(), y2008.end()));
    // Ascension before 1 May.
    const QList<QDate> y2285 = frenchPublicHolidays(2285);
    EXPECT_TRUE(std::is_sorted(y2285.begin(), y2285.end()));
    EXPECT_TRUE(y2285.contains(QDate(2285, 4, 30)));

    EXPECT_TRUE(frenchPublicHolidays(1500).isEmpty());
}

TEST(WorkingDaysBetween, WeekdaysLessHolidaysBothEndsIncluded) {
    const QSet<QDate> none;
    const QSet<QDate> bastilleMonday{{2024, 7, 15}};
    const QSet<QDate> saturday{{2024, 7, 6}};
    const struct {
        QDate from, to;
        QSet<QDate> holidays;
        int expected;
    } cases[] = {
        {{2024, 7, 1}, {2024, 7, 7}, none, 5},              // Monday to Sunday
        {{2024, 7, 1}, {2024, 7, 7}, saturday, 5},          // holiday on a Saturday
        {{2024, 7, 15}, {2024, 7, 19}, bastilleMonday, 4},  // holiday on a weekday
        {{2024, 7, 3}, {2024, 7, 3}, none, 1},
        {{2024, 7, 6}, {2024, 7, 6}, none, 0},
        {{2024, 7, 7}, {2024, 7, 7}, none, 0},
        {{2024, 7, 15}, {2024, 7, 15}, bastilleMonday, 0},
        {{2024, 7, 10}, {2024, 7, 1}, none, 1},             // from after to, working day
        {{2024, 7, 13}, {2024, 7, 1}, none, 0},             // from after to, Saturday
        {{2024, 7, 1}, {2024, 7, 31}, bastilleMonday, 22},  // 31 days from a Monday
        {{2024, 7, 1}, {2024, 7, 31}, none, 23},
        {{}, {2024, 7, 31}, none, 0},
        {{2024, 7, 1}, {}, none, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(workingDaysBetween(c.from, c.to, c.holidays), c.expected)
            << c.from.toString(Qt::ISODate).toStdString() << " "
            << c.to.toString(Qt::ISODate).toStdString();
    }
}

TEST(WorkingDaysBetween, WithTheFrenchHolidaysOfTheYear) {
    const QList<QDate> list = frenchPublicHolidays(2024);
    const QSet<QDate> holidays(list.begin(), list.end());
    // May 2024: 23 weekdays, less 1, 8, 9 and 20 May.
    EXPECT_EQ(workingDaysBetween(QDate(2024, 5, 1), QDate(2024, 5, 31), holidays), 19);
    // Across the year end: 31 December 2024 (Tuesday) to 2 January 2025, 1 January off.
    const HolidayTest newYear = [](const QDate& d) { return d.month() == 1 && d.day() == 1; };
    EXPECT_EQ(workingDaysBetween(QDate(2024, 12, 31), QDate(2025, 1, 2), newYear), 2);
    // No holiday lookup at all: weekdays only.
    EXPECT_EQ(workingDaysBetween(QDate(2024, 5, 1), QDate(2024, 5, 31), HolidayTest()), 23);
}

}  // namespace
