#include "rules/balances.h"

#include <gtest/gtest.h>

#include <QMap>

#include "core/services/clock.h"
#include "db_rows.h"
#include "rules/text_helpers.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::core::Money;
using qm::test::euros;
using qm::test::insertRow;
using qm::test::nullValue;

namespace {

// The two panels of a sheet: registration (state in the tag of ACCORD_etat) and totals.
struct Sheet {
    MemoryPanel registration;
    MemoryPanel totals;

    explicit Sheet(const QString& state, bool cancellationPanel = false) {
        registration.add("ACCORD_etat", "label", false, {}, state);
        totals.add("TOTAL_famille", "120,00 €");
        totals.add("TOTAL_ce", "80,00 €");
        if (cancellationPanel) {
            totals.add("ANNULATION_date");
            totals.add("ANNULATION_accord");
            totals.add("ANNULATION_cout_activite", "100,00 €");
            totals.add("ANNULATION_participation_ce", "30,00 €");
            totals.add("REMISE_par_organisme");
        }
    }
    void cancel(const QString& date, const QString& cost, const QString& kept, bool discount) {
        totals.item("ANNULATION_date")->setText(date);
        totals.item("ANNULATION_accord")->setChecked(true);
        totals.item("ANNULATION_cout_activite")->setText(cost);
        totals.item("ANNULATION_participation_ce")->setText(kept);
        totals.item("REMISE_par_organisme")->setChecked(discount);
    }
};

TEST(AmountsDue, FamilyShareByStateAndCancellation) {
    struct Case {
        const char* what;
        Sheet sheet;
        const char* reason;
        double family;
        double council;
    };
    auto cancelled = [](const char* state, const char* cost, const char* kept, bool discount,
                        const char* date = "10/05/2024") {
        Sheet s(state, true);
        s.cancel(date, cost, kept, discount);
        return s;
    };
    Sheet withCost("1", true);
    withCost.totals.add("COUT_famille", "150,00 €");
    withCost.totals.add("COUT_ce", "50,00 €");
    Case cases[] = {
        {"reason given", Sheet("1"), "Désistement", 0, 80},
        {"no cancellation panel, in progress", Sheet("0"), "", 120, 0},
        {"no cancellation panel, refused", Sheet("2"), "", 0, 0},
        {"no cancellation panel, empty tag", Sheet(""), "", 120, 0},
        {"cancellation panel, in progress", Sheet("0", true), "", 0, 0},
        {"cancellation panel, postponed", Sheet("3", true), "", 120, 80},
        {"accepted cancellation", cancelled("1", "100", "30", false), "", 70, 30},
        {"discounted cancellation", cancelled("1", "100", "30", true), "", 0, 30},
        {"cancellation below the kept share", cancelled("1", "20", "30", true), "", -10, 30},
        {"agreement without a date", cancelled("1", "100", "30", false, ""), "", 120, 80},
        {"cost items replace the totals", std::move(withCost), "", 150, 50},
    };
    for (Case& c : cases) {
        EXPECT_EQ(familyAmountDue(c.sheet.registration, c.sheet.totals, c.reason),
                  Money::fromDouble(c.family))
            << c.what;
        EXPECT_EQ(ceAmountDue(c.sheet.registration, c.sheet.totals), Money::fromDouble(c.council))
            << c.what;
    }
}

TEST(AmountsDue, ParticipantNamesAndHeadCounts) {
    MemoryPanel p;
    for (int i = 1; i <= 3; ++i) {
        p.add(QStringLiteral("AD_check%1").arg(i));
        p.add(QStringLiteral("AD_nom%1").arg(i), "Martin");
        p.add(QStringLiteral("AD_prenoms%1").arg(i), QStringLiteral("P%1").arg(i));
    }
    EXPECT_EQ(firstCheckedParticipantName(p), "");
    p.item("AD_check2")->setChecked(true);
    p.item("AD_check3")->setChecked(true);
    EXPECT_EQ(firstCheckedParticipantName(p), "P2 Martin");

    const QVariant none = nullValue();
    EXPECT_EQ(participantsSummary(1, 2, none, 4, false), "1 adulte, 2 enfants");
    EXPECT_EQ(participantsSummary(2, 0, 1, 4, true), "2 adultes, 1 invité, 4 accompagnateurs");
    EXPECT_EQ(participantsSummary(none, 0, none, 3, false), "");
}

class Balances : public qm::test::EngineTest {
protected:
    qint64 registration(int state, double family, double council = 0) {
        return insertRow(conn(), "ACTIVITES",
                         {{"ACTIVITE_table", "Voyages"},
                          {"ACCORD_etat", state},
                          {"TOTAL_famille", euros(family)},
                          {"TOTAL_ce", euros(council)}});
    }
    void payment(qint64 registration, double amount, const QVariant& mode = "CHQ",
                 const QVariant& date = QDate(2024, 2, 1)) {
        insertRow(conn(), "ACTIVITES_reglements",
                  {{"REGLEMENT_id", registration},
                   {"REGLEMENT_montant", euros(amount)},
                   {"REGLEMENT_mode", mode},
                   {"REGLEMENT_date", date},
                   {"REGLEMENT_compta", 0}});
    }
    void instalment(qint64 registration, const QDate& due, double amount,
                    const QVariant& type = "EC") {
        insertRow(conn(), "ACTIVITES_reglements",
                  {{"REGLEMENT_id", registration},
                   {"REGLEMENT_type", type},
                   {"REGLEMENT_echeance_date", due},
                   {"REGLEMENT_echeance_montant", euros(amount)},
                   {"REGLEMENT_montant", euros(0)},
                   {"REGLEMENT_compta", 0}});
    }
    // Enr of the registrations the condition keeps.
    QList<qint64> listed(const SqlFragment& condition) {
        qm::data::Query q = conn().query(
            QStringLiteral("SELECT Enr FROM ACTIVITES WHERE %1 ORDER BY Enr").arg(condition.sql),
            condition.binds);
        QList<qint64> out;
        while (q.next()) out << q.value(0).toLongLong();
        return out;
    }
    // Named money columns of each registration, by Enr (the server gives names in lower case).
    QMap<qint64, QMap<QString, QVariant>> columns(const SqlFragment& items) {
        qm::data::Query q = conn().query(
            QStringLiteral("SELECT ACTIVITES.Enr AS k, %1 FROM ACTIVITES").arg(items.sql),
            items.binds);
        QMap<qint64, QMap<QString, QVariant>> out;
        while (q.next())
            for (int i = 1; i < q.columnCount(); ++i)
                out[q.value(0).toLongLong()][q.record().fieldName(i).toLower()] =
                    q.value(i).isNull() ? QVariant() : QVariant::fromValue(q.money(i));
        return out;
    }
    static QVariant m(double amount) { return euros(amount); }

    qm::data::Connection& conn() { return db.conn(); }
    qm::test::TestDatabase db;
};
QM_ON_EVERY_ENGINE(Balances);

TEST_P(Balances, FiltersListUnsettledRegistrations) {
    const qint64 open = registration(1, 100);
    payment(open, 60);
    payment(open, 40, nullValue());  // no payment mode
    const qint64 inProgressPaid = registration(0, 50);
    payment(inProgressPaid, 50);
    const qint64 settled = registration(1, 100);
    payment(settled, 100);
    const qint64 refusedUnpaid = registration(2, 30, 30);
    const qint64 councilOwed = registration(1, 0, 25);
    payment(councilOwed, 10);

    auto d = [&]() -> const qm::data::Dialect& { return conn().dialect(); };
    EXPECT_EQ(listed(familyBalanceFilter(d(), false, false)),
              (QList<qint64>{refusedUnpaid, councilOwed}));
    EXPECT_EQ(listed(familyBalanceFilter(d(), true, false)),
              (QList<qint64>{inProgressPaid, refusedUnpaid, councilOwed}));
    EXPECT_EQ(listed(familyBalanceFilter(d(), false, true)),
              (QList<qint64>{open, refusedUnpaid, councilOwed}));
    // The same lines measured against the council share.
    EXPECT_EQ(listed(ceBalanceFilter(d(), false, false)),
              (QList<qint64>{open, settled, refusedUnpaid, councilOwed}));
    EXPECT_THROW(familyBalanceFilter(d(), false, false, "ACTIVITE_inconnue"),
                 std::invalid_argument);

    const auto rows = columns(registrationTotals(d(), false, true));
    EXPECT_EQ(rows[open]["reglement_total"], m(60));
    EXPECT_EQ(rows[open]["reglement_reste"], m(40));
    EXPECT_FALSE(rows[refusedUnpaid]["reglement_total"].isValid());  // Null without lines
    EXPECT_EQ(rows[refusedUnpaid]["reglement_reste"], m(30));
    const auto council = columns(registrationTotals(d(), true, false));
    EXPECT_EQ(council[councilOwed]["reglement_reste"], m(15));
}

TEST_P(Balances, ScheduleTotalCollectsDueInstalments) {
    const qint64 scheduled = registration(1, 300);
    instalment(scheduled, QDate(2024, 3, 5), 100);
    instalment(scheduled, QDate(2024, 4, 5), 100);
    instalment(scheduled, QDate(2024, 5, 5), 100);
    const qint64 noSchedule = registration(1, 300);
    payment(noSchedule, 120);
    const qint64 notYetDue = registration(1, 80);
    instalment(notYetDue, QDate(2024, 9, 5), 80);
    const qint64 otherType = registration(1, 70);
    instalment(otherType, QDate(2024, 3, 5), 70, "XX");

    QString date = "05/04/2024";
    auto rows =
        columns(scheduleTotal(conn().dialect(), date, qm::core::FixedClock(QDate(2024, 6, 1))));
    EXPECT_EQ(date, "05/04/2024");
    EXPECT_EQ(rows[scheduled]["reglement_reste"], m(200));
    EXPECT_EQ(rows[noSchedule]["reglement_reste"], m(180));
    EXPECT_EQ(rows[notYetDue]["reglement_reste"], m(80));
    EXPECT_EQ(rows[otherType]["reglement_reste"], m(70));

    date = "demain";
    rows = columns(scheduleTotal(conn().dialect(), date, qm::core::FixedClock(QDate(2024, 6, 1))));
    EXPECT_EQ(date, "01/06/2024");
    EXPECT_EQ(rows[scheduled]["reglement_reste"], m(300));
}

TEST_P(Balances, PaymentTotalsColumnsPerActivity) {
    const qint64 r = registration(1, 200, 50);
    payment(r, 30);
    instalment(r, QDate(2024, 7, 1), 40);
    instalment(r, QDate(2024, 5, 1), 20);

    struct Case {
        const char* code;
        QDate due;
        double total, rest;
    };
    const Case cases[] = {
        {"Médiathèque", {}, 0, 0},
        {"MUTUELLE", {}, 0, 0},
        {"bafa", {}, 30, -20},               // payments less the council share
        {"Voyages", {}, 30, 170},            // family share less payments
        {"Voyages", {2024, 6, 1}, 70, 130},  // the instalment due after 1 June counts as paid
    };
    for (const Case& c : cases) {
        const auto rows = columns(BuildPaymentTotalsColumns(conn().dialect(), c.code, c.due));
        EXPECT_EQ(rows[r]["reglement_total"], m(c.total)) << c.code;
        EXPECT_EQ(rows[r]["reglement_reste"], m(c.rest)) << c.code;
        EXPECT_EQ(rows[r]["total_reste"], m(c.rest)) << c.code;
        EXPECT_EQ(rows[r]["total_famille"], m(200)) << c.code;
    }
    EXPECT_EQ(totalColumnNames(), ",TOTAL_famille,TOTAL_ce,TOTAL_total");
}

TEST_P(Balances, PeriodAllocationOfAMember) {
    auto alloc = [&](const char* member, int year, const QDate& date, double amount) {
        return insertRow(conn(), "ACTIVITES",
                         {{"ACTIVITE_table", "REMBT"},
                          {"ACTIVITE_matricule", member},
                          {"ACTIVITE_annee", year},
                          {"ACTIVITE_inscription", date},
                          {"ACCORD_etat", 0},
                          {"ALLOCATION_n_1", euros(amount)}});
    };
    const qint64 own = alloc("M1", 2024, QDate(2024, 2, 1), 15);
    alloc("M1", 2024, QDate(2024, 3, 1), 25);
    alloc("M1", 2024, QDate(2024, 9, 1), 100);
    alloc("M1", 2023, QDate(2024, 1, 1), 100);
    alloc("M2", 2024, QDate(2024, 1, 1), 100);

    EXPECT_EQ(periodAllocation(conn(), "M1", "2024", "0", "01/03/2024"), Money::fromUnits(40));
    EXPECT_EQ(periodAllocation(conn(), "M1", "2024", QString::number(own), "01/03/2024"),
              Money::fromUnits(25));
    EXPECT_EQ(periodAllocation(conn(), "M1", "", "0", "01/03/2024"), std::nullopt);
    EXPECT_EQ(periodAllocation(conn(), "M1", "2024", "0", "31/02/2024"), std::nullopt);
    EXPECT_EQ(periodAllocation(conn(), "M3", "2024", "0", "01/03/2024"), std::nullopt);
}

}  // namespace
