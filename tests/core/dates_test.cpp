#include <gtest/gtest.h>

#include "core/dates.h"

using namespace qm::core;

namespace {

TEST(Dates, TypedDates) {
    struct Case {
        const char* text;
        QDate expected;  // invalid: refused
    };
    const Case cases[] = {
        {"15/03/2024", QDate(2024, 3, 15)},
        {" 15/03/2024 ", QDate(2024, 3, 15)},
        {"5/3/24", QDate(2024, 3, 5)},
        {"05/03/29", QDate(2029, 3, 5)},  // the two-digit window
        {"05/03/30", QDate(1930, 3, 5)},
        {"01/01/00", QDate(2000, 1, 1)},
        {"31/12/99", QDate(1999, 12, 31)},
        {"15032024", QDate(2024, 3, 15)},
        {"150324", QDate(2024, 3, 15)},
        {"50324", QDate(2024, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", QDate()},  // no such day
        {"31/04/2024", QDate()},
        {"00/01/2024", QDate()},
        {"15/13/2024", QDate()},
        {"31022024", QDate()},
        {"15/03", QDate()},  // no reference day
        {"15/03/2024/1", QDate()},
        {"15/03/224", QDate()},
        {"1503202", QDate()},
        {"a5/03/2024", QDate()},
        {"", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readDate(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// The texts that the sheets, the rules, the record layer, the lists and the date items each read
// their own way before there was one reader: every place now gets the same day.
TEST(Dates, OneReaderForEveryForm) {
    const QDate today(2024, 6, 10);
    struct Case {
        QVariant value;
        QDate expected;           // without a reference day
        QDate expectedWithToday;  // with `today`
    };
    const QDate mid(2024, 3, 15);
    const Case cases[] = {
        {QStringLiteral("2024-03-15"), mid, mid},           // stored form
        {QStringLiteral("2024-03-15 10:30:00"), mid, mid},  // start of a stored date-time
        {QStringLiteral("2024-03-15T10:30:00"), mid, mid},
        {QStringLiteral("15-03-2024"), mid, mid},  // French order, other separators
        {QStringLiteral("15.03.24"), mid, mid},
        {QStringLiteral("150324"), mid, mid},
        {QStringLiteral("15/03"), QDate(), mid},  // day and month in the year of today
        {QStringLiteral("29/02"), QDate(), QDate(2024, 2, 29)},
        {QStringLiteral("30/02"), QDate(), QDate()},
        {QVariant(mid), mid, mid},
        {QVariant(QDateTime(mid, QTime(23, 59))), mid, mid},
        {QVariant(), QDate(), QDate()},
        {QStringLiteral("2024-03-15x"), QDate(), QDate()},
        {QStringLiteral("2024-02-30"), QDate(), QDate()},
        {QStringLiteral("2024/03/15"), QDate(), QDate()},
        {QStringLiteral("15-03"), QDate(), mid},
        {QStringLiteral("15/3/2024 10:30"), QDate(), QDate()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readDate(c.value), c.expected) << c.value.toString().toStdString();
        EXPECT_EQ(readDate(c.value, today), c.expectedWithToday)
            << c.value.toString().toStdString();
    }
}

TEST(Dates, FrenchAndIsoTextsRoundTrip) {
    const QDate d(2024, 3, 5);
    EXPECT_EQ(formatFrenchDate(d), QStringLiteral("05/03/2024"));
    EXPECT_EQ(readDate(formatFrenchDate(d)), d);
    EXPECT_EQ(formatFrenchDate(QDate()), QString());

    EXPECT_EQ(toIsoDate(d), QStringLiteral("2024-03-05"));
    EXPECT_EQ(fromIsoDate(toIsoDate(d)), d);
    const QDateTime dt(d, QTime(7, 8, 9));
    EXPECT_EQ(toIsoDateTime(dt), QStringLiteral("2024-03-05 07:08:09"));
    EXPECT_EQ(fromIsoDateTime(toIsoDateTime(dt)), dt);
    EXPECT_EQ(fromIsoDateTime(QStringLiteral("2024-03-05T07:08:09")), dt);
    EXPECT_EQ(fromIsoDateTime(QStringLiteral("2024-03-05")), d.startOfDay());
    EXPECT_EQ(toIsoTime(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
    EXPECT_EQ(fromIsoTime(QStringLiteral("23:59:59")), QTime(23, 59, 59));

    for (const char* bad : {"2024-02-30", "2024-3-5", "05/03/2024", "", "2024-03-05x"})
        EXPECT_FALSE(fromIsoDate(QString::fromUtf8(bad)).isValid()) << bad;
    for (const char* bad : {"2024-03-05 24:00:00", "2024-03-05 7:08:09", "2024-03-05_07:08:09"})
        EXPECT_FALSE(fromIsoDateTime(QString::fromUtf8(bad)).isValid()) << bad;
    EXPECT_FALSE(fromIsoTime(QStringLiteral("12:60:00")).isValid());
    EXPECT_EQ(toIsoDate(QDate()), QString());
}

TEST(Dates, AgeCountsFromTheBirthday) {
    const QDate birth(2010, 3, 15);
    EXPECT_EQ(ageAt(birth, QDate(2024, 3, 14)), 13);
    EXPECT_EQ(ageAt(birth, QDate(2024, 3, 15)), 14);
    EXPECT_EQ(ageAt(birth, QDate(2010, 3, 15)), 0);
    EXPECT_EQ(ageAt(birth, QDate(2009, 3, 15)), -1);
    // Born on 29 February: a year older on 1 March of a common year.
    const QDate leap(2012, 2, 29);
    EXPECT_EQ(ageAt(leap, QDate(2023, 2, 28)), 10);
    EXPECT_EQ(ageAt(leap, QDate(2023, 3, 1)), 11);
    EXPECT_EQ(ageAt(leap, QDate(2024, 2, 29)), 12);
    EXPECT_EQ(ageAt(QDate(), QDate(2024, 1, 1)), 0);
}

TEST(Dates, MonthAndYearBounds) {
    EXPECT_EQ(firstDayOfMonth(QDate(2024, 2, 17)), QDate(2024, 2, 1));
    EXPECT_EQ(lastDayOfMonth(QDate(2024, 2, 17)), QDate(2024, 2, 29));
    EXPECT_EQ(lastDayOfMonth(QDate(2023, 2, 1)), QDate(2023, 2, 28));
    EXPECT_EQ(firstDayOfYear(QDate(2024, 7, 4)), QDate(2024, 1, 1));
    EXPECT_EQ(lastDayOfYear(QDate(2024, 7, 4)), QDate(2024, 12, 31));
    EXPECT_FALSE(lastDayOfMonth(QDate()).isValid());
}

TEST(DateRange, HalfOpenDays) {
    const DateRange m = DateRange::monthOf(QDate(2024, 12, 10));
    EXPECT_EQ(m, (DateRange{QDate(2024, 12, 1), QDate(2025, 1, 1)}));
    EXPECT_EQ(m.last(), QDate(2024, 12, 31));
    EXPECT_TRUE(m.contains(QDate(2024, 12, 31)));
    EXPECT_FALSE(m.contains(QDate(2025, 1, 1)));
    EXPECT_FALSE(m.contains(QDate(2024, 11, 30)));
    // The last second of the last day is in, midnight after it is out.
    EXPECT_TRUE(m.contains(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))));
    EXPECT_FALSE(m.contains(m.toDateTime()));
    EXPECT_EQ(m.fromDateTime(), QDateTime(QDate(2024, 12, 1), QTime(0, 0)));

    EXPECT_EQ(DateRange::day(QDate(2024, 2, 29)),
              (DateRange{QDate(2024, 2, 29), QDate(2024, 3, 1)}));
    EXPECT_EQ(DateRange::year(2024), (DateRange{QDate(2024, 1, 1), QDate(2025, 1, 1)}));
    EXPECT_EQ(DateRange::between(QDate(2024, 1, 5), QDate(2024, 1, 5)),
              DateRange::day(QDate(2024, 1, 5)));
    EXPECT_TRUE(DateRange::between(QDate(2024, 1, 6), QDate(2024, 1, 4)).isEmpty());
    EXPECT_TRUE(DateRange::day(QDate()).isEmpty());
    EXPECT_FALSE(DateRange::day(QDate()).contains(QDate()));
}

TEST(DateRange, WeeksBeginOnSundayAndStopAtTheYear) {
    // Wednesday 13 March 2024: Sunday 10 to Saturday 16.
    EXPECT_EQ(DateRange::weekOf(QDate(2024, 3, 13)),
              (DateRange{QDate(2024, 3, 10), QDate(2024, 3, 17)}));
    EXPECT_EQ(DateRange::weekOf(QDate(2024, 3, 10)), DateRange::weekOf(QDate(2024, 3, 16)));
    EXPECT_NE(DateRange::weekOf(QDate(2024, 3, 16)), DateRange::weekOf(QDate(2024, 3, 17)));
    // 1 January 2025 is a Wednesday: its week 1 starts on that day, and the last week of 2024
    // ends on 31 December.
    EXPECT_EQ(DateRange::weekOf(QDate(2025, 1, 2)),
              (DateRange{QDate(2025, 1, 1), QDate(2025, 1, 5)}));
    EXPECT_EQ(DateRange::weekOf(QDate(2024, 12, 30)),
              (DateRange{QDate(2024, 12, 29), QDate(2025, 1, 1)}));
}

}  // namespace
