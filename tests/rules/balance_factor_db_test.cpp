#include <gtest/gtest.h>

#include "db_rows.h"
#include "rules/balances.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::core::Money;
using qm::test::insertRow;

namespace {

// A list scaled by a column of its rows (the short-leisure list by its cancellation rate) compares
// the scaled total as money, rounded as the sheets round it, with the payments.
class ScaledBalances : public qm::test::EngineTest {
protected:
    qint64 registration(Money family, double factor, Money paid) {
        const qint64 enr = insertRow(conn(), "ACTIVITES",
                                     {{"ACTIVITE_table", "LS"},
                                      {"ACCORD_etat", 1},
                                      {"TOTAL_famille", QVariant::fromValue(family)},
                                      {"ACTIVITE_participation", factor}});
        insertRow(conn(), "ACTIVITES_reglements",
                  {{"REGLEMENT_id", enr},
                   {"REGLEMENT_montant", QVariant::fromValue(paid)},
                   {"REGLEMENT_mode", "CHQ"},
                   {"REGLEMENT_compta", 0}});
        return enr;
    }
    qm::data::Connection& conn() { return db.conn(); }
    qm::test::TestDatabase db;
};
QM_ON_EVERY_ENGINE(ScaledBalances);

TEST_P(ScaledBalances, ScaledTotalIsComparedAsRoundedMoney) {
    // Each is settled by the payment the sheet asks for: the total times the factor, rounded to
    // the ten-thousandth with halves away from zero.
    struct Case {
        const char* family;
        double factor;
    } settled[] = {
        {"33,3333", 0.5}, {"-33,3333", 0.5}, {"100", 0.3}, {"0,0007", 0.1}, {"19,99", 1.15}};
    QList<qint64> expectedOpen;
    for (const Case& c : settled) {
        const Money family = Money::parse(c.family);
        const Money due = family.times(c.factor);
        registration(family, c.factor, due);
        // A payment a ten-thousandth short stays open.
        expectedOpen << registration(family, c.factor, due - Money::fromRaw(1));
    }
    const SqlFragment filter =
        familyBalanceFilter(conn().dialect(), false, false, "ACTIVITE_participation");
    qm::data::Query q = conn().query(
        QStringLiteral("SELECT Enr FROM ACTIVITES WHERE %1 ORDER BY Enr").arg(filter.sql),
        filter.binds);
    QList<qint64> open;
    while (q.next()) open << q.value(0).toLongLong();
    EXPECT_EQ(open, expectedOpen);

    const SqlFragment totals =
        registrationTotals(conn().dialect(), false, false, "ACTIVITE_participation");
    qm::data::Query rest = conn().query(
        QStringLiteral("SELECT Enr, %1 FROM ACTIVITES ORDER BY Enr").arg(totals.sql), totals.binds);
    while (rest.next()) {
        const Money remaining = rest.money(QStringLiteral("REGLEMENT_reste"));
        EXPECT_EQ(remaining,
                  expectedOpen.contains(rest.value(0).toLongLong()) ? Money::fromRaw(1) : Money())
            << rest.value(0).toLongLong();
    }
}

}  // namespace
