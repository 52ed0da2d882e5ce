#include <gtest/gtest.h>

#include <QSet>

#include "core/money.h"
#include "support/test_database.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/loader/list_filters.h"

using namespace qm;
using namespace qm::ui;

namespace {

class RegistrationPeriodTest : public test::EngineTest {};

TEST_P(RegistrationPeriodTest, PeriodsAreDateRangesAroundTheReferenceDate) {
    test::TestDatabase db;
    // Friday 1, Saturday 2, Sunday 3 and Sunday 10 March 2024, and 29 February.
    const QDate dates[] = {{2024, 3, 1}, {2024, 3, 2}, {2024, 3, 3}, {2024, 3, 10}, {2024, 2, 29}};
    for (const QDate& d : dates)
        db.conn().insert("INSERT INTO ACTIVITES (ACTIVITE_inscription) VALUES (?)", {d});

    struct Case {
        RegistrationPeriod period;
        QDate reference;
        QList<int> days;  // days of March found, 29 for February's
    };
    const Case cases[] = {
        {RegistrationPeriod::Day, {2024, 3, 2}, {2}},
        // Weeks begin on Sunday.
        {RegistrationPeriod::Week, {2024, 3, 2}, {29, 1, 2}},
        {RegistrationPeriod::Week, {2024, 3, 3}, {3}},
        {RegistrationPeriod::Month, {2024, 3, 31}, {1, 2, 3, 10}},
        {RegistrationPeriod::All, {2024, 3, 2}, {29, 1, 2, 3, 10}},
    };
    for (const Case& c : cases) {
        const rules::SqlFragment where =
            registrationPeriodCondition("ACTIVITE_inscription", c.period, c.reference);
        QString sql = "SELECT ACTIVITE_inscription FROM ACTIVITES";
        if (!where.isEmpty())
            sql += " WHERE " + where.sql;
        data::Query q = db.conn().query(sql + " ORDER BY ACTIVITE_inscription", where.binds);
        QList<int> days;
        while (q.next()) days << q.date("ACTIVITE_inscription").day();
        EXPECT_EQ(days, c.days) << qPrintable(registrationPeriodItem(c.period));
    }
}

QM_ON_EVERY_ENGINE(RegistrationPeriodTest);

TEST(ListFilters, PeriodChoices) {
    struct Case {
        const char16_t* setting;
        RegistrationPeriod period;
        const char* item;
    };
    for (const Case& c : {Case{u"de la Journée", RegistrationPeriod::Day, "InscriptionsJour"},
                          Case{u"de la Semaine", RegistrationPeriod::Week, "InscriptionsSemaine"},
                          Case{u"du Mois", RegistrationPeriod::Month, "InscriptionsMois"},
                          Case{u"Toutes", RegistrationPeriod::All, "InscriptionsToutes"},
                          Case{u"", RegistrationPeriod::All, "InscriptionsToutes"},
                          Case{u"de la journée", RegistrationPeriod::All, "InscriptionsToutes"}}) {
        const QString setting = QString::fromUtf16(c.setting);
        EXPECT_EQ(registrationPeriodFromSetting(setting), c.period) << qPrintable(setting);
        EXPECT_EQ(registrationPeriodItem(c.period), c.item);
    }
    EXPECT_EQ(chosenRegistrationPeriod(false, true, true), RegistrationPeriod::Week);
    EXPECT_EQ(chosenRegistrationPeriod(false, false, false), RegistrationPeriod::All);
    // A week at the turn of the year is cut at its end, as week numbers of a year count it.
    EXPECT_EQ(registrationPeriodRange(RegistrationPeriod::Week, QDate(2025, 1, 2)),
              core::DateRange::between(QDate(2025, 1, 1), QDate(2025, 1, 4)));
    EXPECT_FALSE(registrationPeriodRange(RegistrationPeriod::Day, QDate()).isValid());
}

TEST(ListFilters, StateHeaderShowsThePaymentOptionOverTheState) {
    QSet<QString> ticked;
    auto has = [&ticked](const QString& key) { return ticked.contains(key); };

    ticked = {"EtatenCours", QString::fromUtf16(u"EtatLettresChèque")};
    StateFilterChoice c = chosenStateFilter(has, true);
    EXPECT_EQ(c.item, QString::fromUtf16(u"EtatLettresChèque"));
    EXPECT_TRUE(c.paymentChosen);

    c = chosenStateFilter(has, false);
    EXPECT_EQ(c.item, "EtatenCours");
    EXPECT_FALSE(c.paymentChosen);

    ticked = {"EtatTout", QString::fromUtf16(u"EtatPrélèvements")};
    EXPECT_FALSE(chosenStateFilter(has, true).paymentChosen) << "direct debits not asked";
    EXPECT_TRUE(chosenStateFilter(has, true, true).paymentChosen);
}

TEST(ListFilters, FilterFromTheCurrentCell) {
    ListData d({ListColumn::text("Nom"), ListColumn::money("Montant"), ListColumn::date("Date")});
    const int r = d.appendRow(42);
    d.setText(r, 0, "Martin");
    d.setMoney(r, 1, core::Money::fromCents(1250));
    d.setDate(r, 2, QDate(2024, 3, 5));
    GroupedList list;
    list.setData(std::move(d));
    const QList<ColumnEntry> table = {{"Date", "ACTIVITE_inscription", u'D'},
                                      {"Nom", "OD_nom", u'A'},
                                      {"Montant", "TOTAL_famille", u'N'}};

    const auto amount = filterFromCell(list, 0, 1, table);
    ASSERT_TRUE(amount.has_value());
    EXPECT_EQ(amount->filter.column, 2);
    EXPECT_EQ(amount->filter.value.value<core::Money>(), core::Money::fromCents(1250));
    EXPECT_EQ(amount->caption,
              "Montant : " + core::Money::fromCents(1250).toString(core::Money::Format::Currency));

    const auto date = filterFromCell(list, 0, 2, table);
    EXPECT_EQ(date->filter.value.toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(date->caption, "Date : 05/03/2024");

    EXPECT_FALSE(filterFromCell(list, 1, 0, table).has_value()) << "the totals line is no record";
}

}  // namespace
