#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "ui/model/dates/date_services.h"

using namespace qm::ui;

namespace {

const QDate kToday(2024, 6, 20);

}  // namespace

TEST(DateServices, TypedDatesAreCutByPositionThenRead) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"150324", "15/03/2024"},
        {"10524", "01/05/2024"},
        {"15032024", "15/03/2024"},
        {"15/03/24", "15/03/2024"},
        {"1/3/2024", "01/03/2024"},
        {"15/03", "15/03/2024"},
        {"31/02/2024", ""},
        {"1-5-24", ""},
        {"1503", ""},
        {"abcdef", ""},
        {"15/03/29", "15/03/2029"},
        {"15/03/30", "15/03/1930"},
        {"", ""},
        {"29/02", "29/02/2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normaliseDateText(c.typed, kToday), c.expected) << c.typed;
    EXPECT_EQ(normaliseDateText("29/02", QDate(2023, 1, 1)), "");
}

TEST(DateServices, DateItemsAreKnownByTheirKeys) {
    EXPECT_TRUE(isDateItemKey("ACTIVITE_date_debut"));
    EXPECT_TRUE(isDateItemKey("DateLimite"));
    EXPECT_TRUE(isDateItemKey("ECHEANCE_a_partir"));
    EXPECT_TRUE(isDateItemKey("ACTIVITE_inscription"));
    EXPECT_FALSE(isDateItemKey("PRET_a_partir"));
    EXPECT_TRUE(isDateItemKey("PRET_a_partir", "PRET_a_partir"));
    EXPECT_FALSE(isDateItemKey("OD_nom", ""));
}

TEST(DateServices, AgesWeeksAndDays) {
    struct Case {
        QDate first;
        QDate second;
        AgeUnit unit;
        int expected;
    };
    const Case cases[] = {
        {{2000, 2, 29}, {2024, 2, 28}, AgeUnit::Years, 23},  // 0229 comes after 0228
        {{2000, 2, 29}, {2024, 2, 29}, AgeUnit::Years, 24},
        {{2010, 6, 21}, {2024, 6, 20}, AgeUnit::Years, 13},
        {{2024, 6, 20}, {2024, 6, 20}, AgeUnit::Days, 1},
        {{2024, 6, 1}, {2024, 6, 30}, AgeUnit::Days, 30},
        {{2024, 6, 20}, {2024, 6, 20}, AgeUnit::Weeks, 0},
        {{2024, 6, 1}, {2024, 6, 9}, AgeUnit::Weeks, 2},
        {{2024, 6, 1}, {2024, 6, 8}, AgeUnit::Weeks, 1},
        {{}, {2024, 6, 8}, AgeUnit::Years, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ageAtDate(c.first, c.second, c.unit), c.expected)
            << qPrintable(c.first.toString()) << " " << qPrintable(c.second.toString());
    EXPECT_EQ(ageAtDate("01/06/2024", "09/06/2024", "ww"), 2);
    EXPECT_EQ(ageAtDate("01/06/2024", "09/06/2024", "d"), 9);
    EXPECT_EQ(ageAtDate("01/06/2000", "09/06/2024"), 24);
    EXPECT_EQ(ageAtDate("", "09/06/2024"), 0);

    EXPECT_EQ(ageBracketCaption({2024, 1, 5}, kToday), "Moins de 1 an");
    EXPECT_EQ(ageBracketCaption({2023, 6, 20}, kToday), "1 an");
    EXPECT_EQ(ageBracketCaption({2022, 6, 20}, kToday), "2 ans");
    EXPECT_EQ(ageBracketCaption({}, kToday), "");
}

TEST(DateServices, SpansInYearsMonthsAndDays) {
    struct Case {
        QDate first;
        QDate second;
        const char* expected;
    };
    const Case cases[] = {
        {{2020, 1, 15}, {2023, 3, 20}, "3 ans 2 mois 5 jours"},
        {{2023, 1, 15}, {2023, 3, 20}, " 2 mois 5 jours"},
        {{2022, 3, 20}, {2023, 3, 20}, "1 an"},
        // The borrowed month is February's real length.
        {{2023, 2, 28}, {2023, 3, 1}, " 1 jour"},
        {{2024, 2, 28}, {2024, 3, 1}, " 2 jours"},
        {{2023, 1, 31}, {2023, 3, 1}, " 1 mois 1 jour"},
        {{2022, 12, 31}, {2023, 1, 1}, " 1 jour"},
        {{2023, 1, 20}, {2023, 3, 15}, " 1 mois 23 jours"},
        {{2023, 3, 20}, {2023, 3, 20}, ""},
        {{2023, 3, 21}, {2023, 3, 20}, ""},
        {{}, {2023, 3, 20}, ""},
        {{2024, 6, 10}, {}, " 10 jours"},  // up to today
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateSpanText(c.first, c.second, kToday), c.expected)
            << qPrintable(c.first.toString()) << " " << qPrintable(c.second.toString());
}

TEST(DateServices, MonthlyScheduleKeepsTheDayOfTheStart) {
    EXPECT_EQ(buildMonthlyDates("31/01/2024", 4, 1),
              QStringList({"31/01/2024", "29/02/2024", "31/03/2024", "30/04/2024"}));
    EXPECT_EQ(buildMonthlyDates("30/11/2024", 3, 3),
              QStringList({"30/11/2024", "28/02/2025", "30/05/2025"}));
    EXPECT_EQ(buildMonthlyDates("15/01/2024", 0, 0), QStringList({"15/01/2024"}));
    EXPECT_EQ(buildMonthlyDates("150124", 2, 1), QStringList({"150124", "15/02/2024"}))
        << "the first date is the start text unchanged";
}

TEST(DateServices, LastPaidLine) {
    EXPECT_EQ(lastPaymentDate({{"0", "01/07/2024"},
                               {"12,50", "03/02/2024"},
                               {"", "09/09/2024"},
                               {"5", "10/01/2024"},
                               {"7", "03/02/2024"}}),
              "03/02/2024");
    EXPECT_EQ(lastPaymentDate({{"0", "01/07/2024"}}), "");
    EXPECT_EQ(lastPaymentDate({}), "");
}

TEST(DateServices, ParticipantAges) {
    QHash<QString, QString> values = {
        {"AD_check1", ""},
        {"AD_date_naissance1", "20/06/1990"},
        {"AD_check2", ""},
        {"AD_date_naissance2", "01/01/2020"},
        {"INVITE_check1", ""},
        {"INVITE_date_naissance1", "01/01/2024"},
        {"INVITE_date_naissance2", "01/01/2010"},
    };
    const QSet<QString> hidden = {"AD_check2"};
    ParticipantAgeItems items{
        [&](const QString& k) { return values.contains(k); },
        [&](const QString& k) { return !hidden.contains(k); },
        [&](const QString& k) { return values.value(k); },
        [&](const QString& k, const QString& v) { values[k] = v; },
    };

    applyParticipantAges(kToday, items, "", kToday);
    EXPECT_EQ(values.value("AD_age1"), "34 ans");
    EXPECT_FALSE(values.contains("AD_age2")) << "hidden rows are skipped";
    EXPECT_EQ(values.value("INVITE_age1"), "Moins de 1 an");
    EXPECT_FALSE(values.contains("INVITE_age2")) << "no check item, no row";

    applyParticipantAges(kToday, items, "INVITE_date_naissance2", kToday);
    EXPECT_EQ(values.value("INVITE_age2"), "14 ans");
}
