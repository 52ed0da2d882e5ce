#include "payments/allocation.h"

#include "payments/allocation_posting.h"
#include "payments_fixture.h"

namespace qm::payments::test {

namespace {

class Allocation : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        show =
            addRow("BILLETTERIES", {{"BILLETTERIE_etablissement", QStringLiteral("Théâtre")},
                                    {"BILLETTERIE_produit_compte", QStringLiteral("706100")},
                                    {"BILLETTERIE_produit_intitule", QStringLiteral("Billetterie")},
                                    {"BILLETTERIE_organisme_compte", QStringLiteral("411THEA")},
                                    {"BILLETTERIE_organisme_intitule", QStringLiteral("Théâtre")}});
    }
    qint64 ticketing(Money family, int state = 1, const QString& member = QStringLiteral("1234")) {
        return addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("Billetterie")},
                                    {"ACTIVITE_matricule", member},
                                    {"ACTIVITE_id", show},
                                    {"ACTIVITE_inscription", QDate(2024, 3, 1)},
                                    {"ACCORD_etat", state},
                                    {"TOTAL_famille", QVariant::fromValue(family)}});
    }
    qint64 payment(qint64 reg, Money amount, const QVariant& mode = QStringLiteral("CHQ"),
                   qint64 posted = 1, const QString& type = QStringLiteral("R1")) {
        return addRow("ACTIVITES_reglements",
                      {{"REGLEMENT_id", reg},
                       {"REGLEMENT_ligne", 1},
                       {"REGLEMENT_type", type},
                       {"REGLEMENT_montant", QVariant::fromValue(amount)},
                       {"REGLEMENT_echeance_montant", QVariant::fromValue(amount)},
                       {"REGLEMENT_echeance_date", QDate(2024, 4, 1)},
                       {"REGLEMENT_mode", mode},
                       {"REGLEMENT_compta", posted}});
    }
    AllocationGrid grid(const AllocationFilter& filter = {{QStringLiteral("1234")}}) {
        AllocationGrid g;
        g.load(LoadAllocationCandidates(conn(), filter));
        return g;
    }
    int rowOf(const AllocationGrid& g, qint64 enr) {
        for (int i = 0; i < g.rowCount(); ++i)
            if (g.row(i).candidate.enr == enr)
                return i;
        return -1;
    }
    AllocationResult post(const AllocationGrid& g, const QString& amount) {
        AllocationContext c{conn(), services.message, services.clock};
        return PostPaymentAllocation(
            c,
            {QStringLiteral("15/03/2024"), amount, QStringLiteral("CHQ"), QStringLiteral("CH123"),
             QStringLiteral("Chèque famille"), QStringLiteral("Marie"), QStringLiteral("DUPONT"),
             QStringLiteral("1234")},
            g);
    }
    QList<QPair<QString, Money>> entryLines() {
        data::Query q =
            conn().query(QStringLiteral("SELECT ECRITURE_compte, ECRITURE_montant FROM "
                                        "compta.ECRITURES ORDER BY ECRITURE_ligne"));
        QList<QPair<QString, Money>> out;
        while (q.next()) out.append({q.value(0).toString(), q.money(1)});
        return out;
    }
    void useMemberAccounts() {
        conn().exec(QStringLiteral("UPDATE LICENCE SET COMPTA_detail = 1"));
    }
    qint64 show = 0;
};

}  // namespace

TEST_P(Allocation, CandidatesAreTheUnsettledRegistrationsOfTheMembers) {
    if (IsSkipped())
        return;
    const qint64 partly = ticketing(Money::fromUnits(100));
    payment(partly, Money::fromUnits(40));
    const qint64 forecastOnly = ticketing(Money::fromUnits(30));
    payment(forecastOnly, Money::fromUnits(30), QVariant(QMetaType(QMetaType::QString)), 0);
    const qint64 settled = ticketing(Money::fromUnits(25));
    payment(settled, Money::fromUnits(25));
    const qint64 pending = ticketing(Money::fromUnits(10), 0);
    const qint64 otherMember = ticketing(Money::fromUnits(70), 1, QStringLiteral("9999"));
    const qint64 council = refund(product, Money::fromUnits(100));
    // Codes whose product rows are missing, and sales without the cash basis: no error, no row.
    for (const char* code : {"SE", "TO", "VF", "ACD", "Cinéma", "Piscine", "Restaurant", "VENTES",
                             "Voyages", "Véhicules", "ANCV", "SF2", "LS", "CD"})
        addRow("ACTIVITES", {{"ACTIVITE_table", QString::fromUtf8(code)},
                             {"ACTIVITE_matricule", QStringLiteral("1234")},
                             {"ACCORD_etat", 1},
                             {"TOTAL_famille", QVariant::fromValue(Money::fromUnits(5))}});

    AllocationGrid g = grid();
    ASSERT_GE(rowOf(g, partly), 0);
    EXPECT_EQ(g.row(rowOf(g, partly)).candidate.rest, Money::fromUnits(60));
    EXPECT_EQ(g.row(rowOf(g, partly)).candidate.group, QStringLiteral("Billetterie"));
    EXPECT_EQ(g.row(rowOf(g, partly)).candidate.label.left(11), QStringLiteral("01/03/24 - "));
    EXPECT_EQ(g.row(rowOf(g, council)).candidate.rest, -Money::fromUnits(100));
    EXPECT_TRUE(g.row(rowOf(g, council)).candidate.councilPays);
    EXPECT_EQ(rowOf(g, settled), -1);
    EXPECT_EQ(rowOf(g, pending), -1);
    EXPECT_EQ(rowOf(g, otherMember), -1);
    EXPECT_EQ(rowOf(g, forecastOnly), -1);

    AllocationGrid withOptions =
        grid({{QStringLiteral("1234"), QStringLiteral("9999")}, true, true});
    EXPECT_GE(rowOf(withOptions, otherMember), 0);
    EXPECT_EQ(rowOf(withOptions, pending) >= 0, true);
    ASSERT_GE(rowOf(withOptions, forecastOnly), 0);
    EXPECT_EQ(withOptions.row(rowOf(withOptions, forecastOnly)).candidate.rest,
              Money::fromUnits(30));
}

TEST_P(Allocation, GridProposesTheRestAndKeepsTheRemainder) {
    if (IsSkipped())
        return;
    ticketing(Money::fromUnits(30));
    addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("Billetterie2")},
                         {"ACTIVITE_matricule", QStringLiteral("1234")},
                         {"ACCORD_etat", 1},
                         {"TOTAL_famille", QVariant::fromValue(Money::fromUnits(20))}});
    AllocationGrid g = grid();
    ASSERT_EQ(g.rowCount(), 2);
    g.setAllocation(0, QStringLiteral("100/2"));
    EXPECT_EQ(g.row(0).allocation, Money::fromUnits(50));
    g.setTicked(0, true);
    EXPECT_EQ(g.row(0).allocation, g.row(0).candidate.rest);
    g.setTicked(1, true);
    EXPECT_EQ(g.proposedPayment(), Money::fromUnits(50));
    EXPECT_TRUE(g.remainder(Money::fromUnits(50)).isZero());
    EXPECT_EQ(g.proposedLabel(), QStringLiteral("Billetterie/Billetterie avec tickets"));
    g.setAllocation(1, QStringLiteral("0"));
    EXPECT_TRUE(g.row(1).allocation.isZero());
    EXPECT_EQ(g.remainder(Money::fromUnits(50)), Money::fromUnits(20));
}

TEST_P(Allocation, OnePaymentOverThreeRegistrationsGivesOneBalancedEntry) {
    if (IsSkipped())
        return;
    useMemberAccounts();
    const qint64 a = ticketing(Money::fromCents(3333));
    const qint64 b = ticketing(Money::fromCents(3333));
    const qint64 c = ticketing(Money::fromCents(3334));
    AllocationGrid g = grid();
    ASSERT_EQ(g.rowCount(), 3);
    for (int i = 0; i < 3; ++i) g.setTicked(i, true);

    ASSERT_EQ(post(g, QStringLiteral("100,00")), AllocationResult::Posted);
    EXPECT_EQ(services.message.count(), 0);
    const QList<QPair<QString, Money>> lines = entryLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], (QPair<QString, Money>{QStringLiteral("511200"), Money::fromUnits(100)}));
    Money sum;
    for (const auto& l : lines) sum += l.second;
    EXPECT_TRUE(sum.isZero());
    EXPECT_EQ(lines[3].second, -Money::fromCents(3334));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT ECRITURE_cle) FROM compta.ECRITURES")),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAISSE_montant FROM CAISSES")).toLongLong(),
              Money::fromUnits(100).raw());
    for (qint64 reg : {a, b, c}) {
        EXPECT_EQ(count(QStringLiteral("SELECT ACTIVITE_ventilation FROM ACTIVITES WHERE Enr = ?"),
                        {reg}),
                  1);
        data::Query q = conn().query(
            QStringLiteral("SELECT REGLEMENT_type, REGLEMENT_montant, REGLEMENT_compta, "
                           "REGLEMENT_mode FROM ACTIVITES_reglements WHERE REGLEMENT_id = ?"),
            {reg});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("R1"));
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("CHQ"));
        EXPECT_EQ(
            count(QStringLiteral("SELECT ECRITURE_montant FROM compta.ECRITURES WHERE Enr = ?"),
                  {q.value(2)}),
            -q.money(1).raw());
    }
}

TEST_P(Allocation, TheDifferenceIsAskedBeforeAnythingIsWritten) {
    if (IsSkipped())
        return;
    useMemberAccounts();
    ticketing(Money::fromUnits(60));
    ticketing(Money::fromCents(4001));
    AllocationGrid g = grid();
    g.setTicked(0, true);
    g.setTicked(1, true);

    services.message.answer(core::MsgAnswer::No);
    EXPECT_EQ(post(g, QStringLiteral("100")), AllocationResult::Refused);
    EXPECT_TRUE(services.message.requests().front().text.contains(QStringLiteral("0,01")));
    EXPECT_EQ(services.message.requests().back().text,
              QStringLiteral("L'imputation des règlements a été annulée !"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAISSES")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements")), 0);

    services.message.clear();
    services.message.answer(core::MsgAnswer::Yes);
    ASSERT_EQ(post(g, QStringLiteral("100")), AllocationResult::Posted);
    const QList<QPair<QString, Money>> lines = entryLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.last(), (QPair<QString, Money>{QStringLiteral("658000"), Money::fromCents(1)}));
}

TEST_P(Allocation, AnUnpostedLineIsOfferedAndCancellingWritesNothing) {
    if (IsSkipped())
        return;
    useMemberAccounts();
    const qint64 reg = ticketing(Money::fromUnits(80));
    const qint64 scheduled =
        payment(reg, Money::fromUnits(80), QVariant(QMetaType(QMetaType::QString)), 0,
                QStringLiteral("EC"));
    AllocationGrid g = grid({{QStringLiteral("1234")}, false, true});
    ASSERT_EQ(g.rowCount(), 1);
    g.setTicked(0, true);

    services.message.answer(core::MsgAnswer::Cancel);
    EXPECT_EQ(post(g, QStringLiteral("80")), AllocationResult::Refused);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAISSES")), 0);

    services.message.clear();
    services.message.answer(core::MsgAnswer::Yes);
    ASSERT_EQ(post(g, QStringLiteral("80")), AllocationResult::Posted);
    EXPECT_TRUE(services.message.requests().front().text.contains(
        QStringLiteral("à l'échéance du 01/04/2024")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements")), 1);
    data::Query q =
        conn().query(QStringLiteral("SELECT REGLEMENT_type, REGLEMENT_mode, REGLEMENT_compta FROM "
                                    "ACTIVITES_reglements WHERE Enr = ?"),
                     {scheduled});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("EC"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("CHQ"));
    EXPECT_NE(q.value(2).toLongLong(), 0);
}

TEST_P(Allocation, ARowWithoutCounterpartAccountIsRefusedByName) {
    if (IsSkipped())
        return;
    // Without one account per member the body's account is the counterpart; this product has none.
    const qint64 bare =
        addRow("BILLETTERIES", {{"BILLETTERIE_etablissement", QStringLiteral("Cirque")}});
    addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("Billetterie")},
                         {"ACTIVITE_matricule", QStringLiteral("1234")},
                         {"ACTIVITE_id", bare},
                         {"ACCORD_etat", 1},
                         {"TOTAL_famille", QVariant::fromValue(Money::fromUnits(10))}});
    AllocationGrid g = grid();
    g.setTicked(0, true);
    EXPECT_EQ(post(g, QStringLiteral("10")), AllocationResult::Refused);
    EXPECT_TRUE(services.message.requests().back().text.contains(
        QStringLiteral("pas de compte de contrepartie")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAISSES")), 0);
}

QM_ON_EVERY_ENGINE(Allocation);

}  // namespace qm::payments::test
