#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/model/calendar/flex_calendar_model.h"

using namespace qm::ui;

namespace {

const CalendarColour kLight = CalendarColour::fromRgb(192, 255, 192);
const CalendarColour kDark = CalendarColour::fromRgb(128, 255, 128);
const CalendarColour kButtonFace = CalendarColour::buttonFace();

QDate day(int d, int m, int y = 2024) {
    return QDate(y, m, d);
}

int columnOf(const FlexCalendarModel& cal, const QDate& date) {
    return FlexCalendarModel::kFirstDayColumn + int(cal.dateValue().daysTo(date));
}

// A planning loaded as the property-rental sheet loads it: a type heading beside the day numbers,
// three properties, 20 days from Wednesday 20 March 2024 (to Monday 8 April).
class CalendarPlanning : public ::testing::Test {
protected:
    void SetUp() override {
        cal.setDisplay(true);
        cal.setRowCount(7);
        cal.setGroupHeading(3, QStringLiteral("Appartements"));
        cal.setRowLabel(4, QStringLiteral("Studio A"), 11);
        cal.setRowLabel(5, QStringLiteral("Studio B"), 12);
        cal.setRowLabel(6, QStringLiteral("Villa"), 13);
        cal.setColonnesValue(20);
        cal.setDateValue(day(20, 3));
        cal.setInfo(cal.rowCount() - 1);

        CalendarBookings studioA;
        EXPECT_TRUE(studioA.add(day(18, 3), day(22, 3), QStringLiteral("AVANT")));
        EXPECT_TRUE(studioA.add(day(24, 3), day(25, 3), QStringLiteral("COURT")));
        EXPECT_TRUE(studioA.add(day(5, 4), day(15, 4), QStringLiteral("APRES")));
        cal.setDateInfo(4, studioA);
        CalendarBookings studioB;
        EXPECT_TRUE(studioB.add(day(1, 3), day(10, 3), QStringLiteral("PASSE")));
        EXPECT_TRUE(studioB.add(QStringLiteral("21/03/2024\t21/03/2024\tUN JOUR")));
        EXPECT_FALSE(studioB.add(QStringLiteral("21/03/2024\t23/03/2024\tDOUBLE")));
        EXPECT_FALSE(studioB.add(QStringLiteral("demain\t23/03/2024\tX")));
        cal.setDateInfo(5, studioB);
        EXPECT_EQ(cal.drawCount(), 0);
        cal.setDisplay(false);
    }

    const CalendarCell& at(int row, const QDate& date) const {
        return cal.cell(row, columnOf(cal, date));
    }

    FlexCalendarModel cal;
};

TEST_F(CalendarPlanning, OneLoadDrawsOnceWithTheHeaderRows) {
    EXPECT_EQ(cal.drawCount(), 1);
    EXPECT_EQ(cal.columnCount(), 22);
    EXPECT_EQ(cal.lastDay(), day(8, 4));

    // March in the month colour with its name, April on button face as "mm/yy".
    EXPECT_EQ(at(0, day(20, 3)).text, QStringLiteral("Mars 2024"));
    EXPECT_EQ(at(0, day(20, 3)).background, CalendarColour::fromRgb(192, 192, 255));
    EXPECT_TRUE(at(0, day(20, 3)).bold);
    EXPECT_EQ(at(0, day(1, 4)).text, QStringLiteral("04/24"));
    EXPECT_EQ(at(0, day(1, 4)).background, kButtonFace);
    EXPECT_EQ(cal.spans().mid(0, 2), (QList<CalendarSpan>{{0, 2, 12}, {0, 14, 8}}));

    // Weeks 12 (even) and 13 (odd) of March; April's days grey.
    EXPECT_EQ(at(1, day(20, 3)).text, QStringLiteral("12"));
    EXPECT_EQ(at(1, day(20, 3)).background, CalendarColour::fromRgb(255, 255, 128));
    EXPECT_EQ(at(1, day(25, 3)).text, QStringLiteral("13"));
    EXPECT_EQ(at(1, day(25, 3)).background, CalendarColour::fromRgb(255, 255, 160));
    EXPECT_EQ(at(1, day(1, 4)).background, CalendarColour::fromRgb(192, 192, 192));

    EXPECT_EQ(at(2, day(20, 3)).text, QStringLiteral("mer"));
    EXPECT_EQ(at(2, day(24, 3)).text, QStringLiteral("dim"));
    EXPECT_EQ(at(2, day(20, 3)).background, CalendarColour::fromRgb(255, 255, 128));
    EXPECT_EQ(at(2, day(2, 4)).background, kButtonFace);

    EXPECT_EQ(at(3, day(1, 4)).text, QStringLiteral("1"));
    EXPECT_EQ(at(3, day(1, 4)).data.toDate(), day(1, 4));
    // The host's rows stay as it wrote them; the first day is current.
    EXPECT_EQ(cal.rowLabel(3), QStringLiteral("Appartements"));
    EXPECT_TRUE(cal.isGroupHeading(3));
    EXPECT_EQ(cal.rowKey(5).toInt(), 12);
    EXPECT_EQ(cal.currentRow(), 3);
    EXPECT_EQ(cal.currentColumn(), 2);
}

TEST_F(CalendarPlanning, BookingsAreClippedToThePeriodWithAlternatingGreens) {
    // Begun on 18 March: drawn from the first day, one band with its label.
    EXPECT_EQ(at(4, day(20, 3)).text, QStringLiteral("AVANT"));
    EXPECT_EQ(at(4, day(22, 3)).text, QStringLiteral("AVANT"));
    EXPECT_EQ(at(4, day(22, 3)).data.toDate(), day(18, 3));
    EXPECT_EQ(at(4, day(20, 3)).background, kLight);
    EXPECT_TRUE(at(4, day(23, 3)).text.isEmpty());
    EXPECT_EQ(at(4, day(23, 3)).background.kind, CalendarColour::Kind::None);
    // Two days: the label in the first cell only, the next green.
    EXPECT_EQ(at(4, day(24, 3)).text, QStringLiteral("COURT"));
    EXPECT_TRUE(at(4, day(25, 3)).text.isEmpty());
    EXPECT_EQ(at(4, day(25, 3)).background, kDark);
    // Running past 8 April: cut at the last column.
    EXPECT_EQ(at(4, day(5, 4)).background, kLight);
    EXPECT_EQ(at(4, day(8, 4)).text, QStringLiteral("APRES"));
    // Odd rows start with the darker green; a booking over before the period changes nothing.
    EXPECT_EQ(at(5, day(21, 3)).text, QStringLiteral("UN JOUR"));
    EXPECT_EQ(at(5, day(21, 3)).background, kDark);
    EXPECT_TRUE(at(6, day(21, 3)).text.isEmpty());

    EXPECT_EQ(cal.spans().mid(2), (QList<CalendarSpan>{{4, 2, 3}, {4, 18, 4}}));
}

TEST_F(CalendarPlanning, TooltipsFromTheFirstPropertyRowOn) {
    EXPECT_EQ(cal.toolTip(4, columnOf(cal, day(21, 3))),
              QStringLiteral("Studio A du 18/03/2024 au 22/03/2024"));
    EXPECT_EQ(cal.toolTip(5, columnOf(cal, day(21, 3))),
              QStringLiteral("Studio B du 21/03/2024 au 21/03/2024"));
    EXPECT_TRUE(cal.toolTip(5, columnOf(cal, day(22, 3))).isEmpty());
    EXPECT_TRUE(cal.toolTip(3, columnOf(cal, day(21, 3))).isEmpty());
    EXPECT_TRUE(cal.toolTip(6, columnOf(cal, day(21, 3))).isEmpty());
    EXPECT_TRUE(cal.toolTip(4, 0).isEmpty());
}

TEST_F(CalendarPlanning, ADayNumberStartsTheCalendarThere) {
    // The three top rows take no press.
    EXPECT_FALSE(cal.mousePress(0, 5));
    EXPECT_FALSE(cal.mousePress(2, 5));
    EXPECT_TRUE(cal.mousePress(1, 0));
    cal.mouseRelease();
    EXPECT_EQ(cal.drawCount(), 1);

    // A day picked with the mouse counts when the button is released.
    const int column = columnOf(cal, day(25, 3));
    ASSERT_TRUE(cal.mousePress(3, column));
    cal.setCurrentCell(3, column);
    EXPECT_EQ(cal.dateValue(), day(20, 3));
    cal.mouseRelease();
    EXPECT_EQ(cal.dateValue(), day(25, 3));
    EXPECT_EQ(cal.drawCount(), 2);
    EXPECT_EQ(cal.currentColumn(), 2);
    EXPECT_EQ(at(4, day(25, 3)).text, QStringLiteral("COURT"));

    // By keyboard at once; a booking row changes nothing.
    cal.setCurrentCell(3, 3);
    EXPECT_EQ(cal.dateValue(), day(26, 3));
    ASSERT_TRUE(cal.mousePress(4, 4));
    cal.setCurrentCell(4, 4);
    cal.mouseRelease();
    EXPECT_EQ(cal.dateValue(), day(26, 3));
    EXPECT_EQ(cal.drawCount(), 3);
}

TEST_F(CalendarPlanning, NewInfoForgetsTheBookings) {
    ASSERT_NE(cal.dateInfo(4), nullptr);
    EXPECT_EQ(cal.dateInfo(4)->count(), 3);
    EXPECT_THROW(cal.dateInfo(7), std::out_of_range);
    EXPECT_THROW(cal.setDateInfo(-1, CalendarBookings()), std::out_of_range);

    cal.setInfo(6);  // the same value keeps them
    EXPECT_NE(cal.dateInfo(4), nullptr);
    cal.setInfo(8);
    EXPECT_EQ(cal.dateInfo(4), nullptr);
    ASSERT_NE(cal.dateInfo(8), nullptr);
    EXPECT_EQ(cal.dateInfo(8)->count(), 0);

    // Redrawn without them.
    cal.setColonnesValue(21);
    EXPECT_TRUE(at(4, day(21, 3)).text.isEmpty());
    EXPECT_TRUE(cal.toolTip(4, columnOf(cal, day(21, 3))).isEmpty());
}

TEST(CalendarModel, NothingDrawnWithoutDays) {
    FlexCalendarModel cal;
    cal.setDisplay(true);
    cal.setDateValue(day(1, 3));
    cal.setDisplay(false);
    EXPECT_EQ(cal.drawCount(), 0);
    EXPECT_EQ(cal.columnCount(), 2);
    cal.setColonnesValue(3);
    EXPECT_EQ(cal.drawCount(), 1);
    EXPECT_EQ(cal.columnCount(), 5);
}

TEST(CalendarModel, IsoWeeksAndMonthsOfTheirOwnYear) {
    FlexCalendarModel cal;
    cal.setColonnesValue(8);
    cal.setDateValue(QDate(2020, 12, 28));
    const struct {
        QDate date;
        int week;
    } weeks[] = {
        {QDate(2020, 12, 28), 53},
        {QDate(2021, 1, 1), 53},  // a Friday: still the last week of 2020
        {QDate(2021, 1, 3), 53},
        {QDate(2021, 1, 4), 1},
    };
    for (const auto& w : weeks) {
        EXPECT_EQ(cal.cell(1, columnOf(cal, w.date)).text, QString::number(w.week));
    }
    EXPECT_EQ(cal.cell(0, columnOf(cal, QDate(2021, 1, 1))).text, QStringLiteral("01/21"));

    // Over more than a year, March of the next year is not the shown month.
    cal.setColonnesValue(400);
    cal.setDateValue(day(20, 3));
    const CalendarCell& nextMarch = cal.cell(0, columnOf(cal, QDate(2025, 3, 20)));
    EXPECT_EQ(nextMarch.text, QStringLiteral("03/25"));
    EXPECT_EQ(nextMarch.background, kButtonFace);
    EXPECT_EQ(cal.cell(1, columnOf(cal, QDate(2025, 3, 20))).background,
              CalendarColour::fromRgb(192, 192, 192));
    EXPECT_EQ(cal.cell(0, columnOf(cal, QDate(2024, 8, 1))).text, QStringLiteral("08/24"));
}

}  // namespace
