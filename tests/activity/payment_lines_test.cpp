// Payment lines, the schedule and the registration mapping on the edge cases that lose or
// misplace money when they go wrong.
#include "activity/payment_lines.h"
#include "activity/balance_columns.h"
#include "activity/body_payments.h"
#include "activity/payment_balance.h"
#include "activity/payment_panels.h"
#include "activity/payment_schedule.h"
#include "activity/registration_mapping.h"
#include "activity/stamps.h"
#include "data/edit_session.h"
#include "activity/statement_rows.h"
#include "data/catalogue/catalogue.h"
#include "rules/text_helpers.h"
#include "sheet_fixture.h"

namespace qm::activity::test {
namespace {

using core::Money;

Money euros(qint64 units) {
    return Money::fromUnits(units);
}

FixtureAccountingServices::Entry entry(const QString& type, const QDate& date = {},
                                       bool remitted = false) {
    FixtureAccountingServices::Entry e;
    e.type = type;
    e.date = date;
    e.remitted = remitted;
    return e;
}

class PaymentLinesTest : public ActivityTest {
protected:
    qint64 registration(qint64 famille = 500) {
        return insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"},
                                    {"ACTIVITE_matricule", "M001"},
                                    {"ACCORD_etat", 1},
                                    {"PIECE", "FA 24-00007"},
                                    {"TOTAL_famille", QVariant::fromValue(euros(famille))}});
    }
    void line(qint64 enr, const QString& type, qint64 units, const QVariantMap& more = {}) {
        QVariantMap v{{"REGLEMENT_id", enr},
                      {"REGLEMENT_type", type},
                      {"REGLEMENT_montant", QVariant::fromValue(euros(units))},
                      {"REGLEMENT_date", QDate(2024, 3, 1)}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        insert("ACTIVITES_reglements", v);
    }
    QString types(qint64 enr) {
        data::Query q = db.conn().query(
            "SELECT REGLEMENT_type FROM ACTIVITES_reglements WHERE "
            "REGLEMENT_id = ? ORDER BY REGLEMENT_ligne",
            {enr});
        QStringList t;
        while (q.next()) t << q.value(0).toString();
        return t.join(',');
    }
    void loadAndSave(TestSheet& sheet, qint64 enr, bool councilPays = false) {
        LoadPaymentLines(*ctx, sheet.panels(), enr, euros(500));
        data::Transaction t = db.conn().transaction();
        SavePaymentLines(*ctx, enr, "Billetterie", sheet.panels(), "libellé", councilPays);
        t.commit();
    }
};
QM_ON_EVERY_ENGINE(PaymentLinesTest);

TEST_P(PaymentLinesTest, StoredLinesSurviveASaveThatDoesNotTouchThem) {
    const qint64 enr = registration();
    line(enr, "AC", 100);  // a deposit
    line(enr, "R10", 40);  // no tenth row on this sheet
    line(enr, "R1", 60);
    line(enr, "R1", 15);  // a second line of one type
    line(enr, "EC", 25,
         {{"REGLEMENT_echeance_montant", QVariant::fromValue(Money())},
          {"REGLEMENT_echeance_date", QDate(2024, 4, 1)},
          {"REGLEMENT_date", QDate(2024, 4, 2)}});
    TestSheet sheet;
    loadAndSave(sheet, enr);
    EXPECT_EQ(sheet.payments.text("ACOMPTE_montant"), currencyText(euros(100)));
    EXPECT_EQ(sheet.payments.text(kCarriedKey), currencyText(euros(55)));
    EXPECT_EQ(types(enr), "AC,R1,R10,R1,EC");
    // The instalment paid against nothing due keeps its payment date, and its till line.
    EXPECT_EQ(scalar("SELECT REGLEMENT_date FROM ACTIVITES_reglements WHERE REGLEMENT_type = 'EC'")
                  .toString(),
              "2024-04-02");
    EXPECT_EQ(
        scalar("SELECT SUM(CAISSE_montant) FROM CAISSES WHERE CAISSE_enr = ?", {enr}).toLongLong(),
        euros(140).raw());  // deposits stay out of the till
    // Sheet, list and schedule agree on what is left: 500 - 240.
    const Money left = euros(260);
    EXPECT_EQ(rules::parseAmountMoney(sheet.schedule.text(kResultKey)), left);
    EXPECT_EQ(PaymentBalance(sheet.panels(), {}, euros(500)), left);
}

TEST_P(PaymentLinesTest, RefundsAreStoredNegativeAndTheTillFollowsWhoPays) {
    struct Case {
        bool councilPays;
        qint64 paymentTill;
        qint64 refundTill;
    } cases[] = {{false, 50, -20}, {true, -50, 20}};
    for (const Case& c : cases) {
        const qint64 enr = registration();
        TestSheet sheet;
        sheet.registration.setValue("ACTIVITE_matricule", "M001");
        sheet.type(sheet.payments, "REGLEMENT_montant2", "50");
        sheet.type(sheet.payments, "REGLEMENT_date2", "15/03/2024");
        sheet.type(sheet.payments, "REMBOURSEMENT_montant", "20");
        sheet.type(sheet.payments, "REMBOURSEMENT_date", "16/03/2024");
        sheet.type(sheet.payments, "REGLEMENT_piece2", QString(30, 'P'));
        data::Transaction t = db.conn().transaction();
        SavePaymentLines(*ctx, enr, "Billetterie", sheet.panels(), "libellé", c.councilPays);
        t.commit();
        EXPECT_EQ(types(enr), "R2,RB");
        EXPECT_EQ(
            scalar("SELECT REGLEMENT_montant FROM ACTIVITES_reglements WHERE REGLEMENT_id = ? "
                   "AND REGLEMENT_type = 'RB'",
                   {enr})
                .toLongLong(),
            euros(-20).raw());
        EXPECT_EQ(scalar("SELECT LENGTH(REGLEMENT_piece) FROM ACTIVITES_reglements WHERE "
                         "REGLEMENT_id = ? AND REGLEMENT_type = 'R2'",
                         {enr})
                      .toInt(),
                  25);
        EXPECT_EQ(scalar("SELECT CAISSE_montant FROM CAISSES WHERE CAISSE_enr = ? AND "
                         "CAISSE_operation = 'Règlement'",
                         {enr})
                      .toLongLong(),
                  euros(c.paymentTill).raw());
        EXPECT_EQ(scalar("SELECT CAISSE_montant FROM CAISSES WHERE CAISSE_enr = ? AND "
                         "CAISSE_operation = 'Remboursement'",
                         {enr})
                      .toLongLong(),
                  euros(c.refundTill).raw());
        EXPECT_EQ(scalar("SELECT CAISSE_poste FROM CAISSES WHERE CAISSE_enr = ? LIMIT 1", {enr})
                      .toString(),
                  "POSTE1");
    }
}

TEST_P(PaymentLinesTest, PostedLineThatCanNoLongerChangeIsReadOnlyUnlessWithoutAccounting) {
    const qint64 enr = registration();
    line(enr, "R4", 30, {{"REGLEMENT_compta", 77}});
    accounting.setEntry(77, entry("V", QDate(2024, 3, 1), true));
    TestSheet sheet;
    LoadPaymentLines(*ctx, sheet.panels(), enr, euros(500));
    EXPECT_EQ(sheet.payments.require("REGLEMENT_montant4").itemType(), PaymentItem::ReadOnly);
    EXPECT_EQ(sheet.payments.text("REGLEMENT_compta4"), "77");
    ShowDepositFields(sheet.payments);
    EXPECT_EQ(sheet.payments.require("REGLEMENT_montant4").itemType(), PaymentItem::Amount);

    ctx->settings.withoutAccounting = true;
    TestSheet free;
    LoadPaymentLines(*ctx, free.panels(), enr, euros(500));
    EXPECT_EQ(free.payments.require("REGLEMENT_montant4").itemType(), PaymentItem::Amount);
    EXPECT_TRUE(free.payments.text("REGLEMENT_compta4").isEmpty());
}

struct ScheduleCase {
    const char* name;
    qint64 balanceCents;
    int count;
    QDate end;
    std::vector<qint64> linesCents;
};

// The schedule is computed on the sheet alone: no database.
class ScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleTest, LinesAddUpToTheBalance) {
    const ScheduleCase& c = GetParam();
    TestSheet sheet;
    sheet.type(sheet.payments, "ECHEANCE_nombre", QString::number(c.count));
    sheet.type(sheet.payments, "ECHEANCE_a_partir", "31/01/2024");
    ScheduleRequest r = scheduleOn(Money::fromCents(c.balanceCents));
    r.endDate = c.end;
    BuildPaymentSchedule(sheet.panels(), r);
    std::vector<qint64> lines;
    Money total;
    for (int n = 1; sheet.schedule.exists("REGLEMENT_ligne" + QString::number(n)); ++n) {
        const Money m =
            rules::parseAmountMoney(sheet.schedule.text("REGLEMENT_ligne" + QString::number(n)));
        lines.push_back(m.raw() / 100);
        total += m;
    }
    EXPECT_EQ(lines, c.linesCents);
    EXPECT_EQ(total, Money::fromCents(c.balanceCents));
    EXPECT_EQ(sheet.schedule.require(kResultKey).caption(),
              c.balanceCents > 0 ? "     à nous Régler" : "     à Rembourser");
}

INSTANTIATE_TEST_SUITE_P(
    Splits, ScheduleTest,
    ::testing::Values(
        ScheduleCase{"ThreeInstalments", 100000, 3, {}, {33300, 33300, 33400}},
        ScheduleCase{"CentsOnTheLast", 10050, 2, {}, {5000, 5050}},
        ScheduleCase{"TooSmallForAnInstalment", 500, 12, {}, {500}},
        ScheduleCase{"OverPayment", -10000, 3, {}, {-3300, -3300, -3400}},
        // The last date falls after the end date: the rest goes on the last line generated and
        // the share of the date cut closes the schedule on the end date.
        ScheduleCase{"EndDateCutsTheLast", 100000, 3, QDate(2024, 3, 15), {33300, 33400, 33300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScheduleDates, DueDatesKeepTheDayOrTheMonthsLastDay) {
    const QList<QDate> d = BuildMonthlyDates(QDate(2024, 1, 31), 4, 1);
    EXPECT_EQ(d, (QList<QDate>{QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31),
                               QDate(2024, 4, 30)}));
}

class MappingTest : public PaymentLinesTest {};
QM_ON_EVERY_ENGINE(MappingTest);

TEST_P(MappingTest, TotalsAndNumbersFollowTheStateAndTheAccountingLinks) {
    struct Case {
        const char* name;
        int state;
        const char* facture;
        const char* avoir;
        QString entryType;
        bool withoutAccounting;
        const char* accordDate;
        QString expectedPiece;
    } cases[] = {
        {"accepted, no invoice entry", 1, "", "", {}, false, "02/01/2025", "FA 25-00001"},
        {"draft invoice keeps", 1, "12", "", "B", false, "02/01/2025", ""},
        {"validated invoice renews", 1, "12", "", "V", false, "02/01/2025", "FA 25-00002"},
        {"refused with invoice", 2, "12", "", "B", false, "", "AV 24-00001"},
        {"refused, credit note posted", 2, "12", "13", "B", false, "", ""},
        {"no accounting keeps FA", 1, "", "", {}, true, "", ""},
        {"still in progress", 0, "", "", {}, false, "", ""},
    };
    for (const Case& c : cases) {
        TestSheet sheet;
        sheet.setState(c.state);
        sheet.registration.setValue("ACCORD_date", c.accordDate);
        sheet.registration.setValue("ACTIVITE_inscription", "10/03/2024");
        sheet.costs.setValue("COUT_famille", "80");
        sheet.costs.setValue("COUT_ce", "20");
        sheet.costs.setValue("COUT_total", "100");
        sheet.costs.setValue("FACTURE_compta", c.facture);
        sheet.costs.setValue("AVOIR_compta", c.avoir);
        accounting.setEntry(12, entry(c.entryType));
        ctx->settings.withoutAccounting = c.withoutAccounting;
        data::Record row(*data::Catalogue::instance().table("ACTIVITES"));
        row.setValue("PIECE", "FA 24-00007");
        const QString piece = StoreSheetToRecord(*ctx, sheet.panels(), row);
        EXPECT_EQ(piece, c.expectedPiece) << c.name;
        EXPECT_EQ(row.value("PIECE").toString(), piece.isEmpty() ? "FA 24-00007" : piece) << c.name;
        EXPECT_EQ(row.value("TOTAL_total").value<Money>(), c.state == 1 ? euros(100) : Money())
            << c.name;
    }
}

TEST_P(MappingTest, CodedColumnsAndZerosLoadAsTheSheetShowsThem) {
    data::Record row(*data::Catalogue::instance().table("ACTIVITES"));
    row.setValue("CAUTION_etat", 2);
    row.setValue("TOTAL_ce", QVariant::fromValue(Money()));
    row.setValue("COUT_famille", QVariant::fromValue(Money::fromCents(1250)));
    TestSheet sheet;
    sheet.costs.setValue("NOTE", "old");
    LoadRecordToSheet(sheet.panels(), row);
    EXPECT_EQ(sheet.costs.text("CAUTION_etat"), "à Encaisser");
    EXPECT_EQ(sheet.costs.text("TOTAL_ce"), "");
    EXPECT_EQ(sheet.costs.text("COUT_famille"), currencyText(Money::fromCents(1250)));
    EXPECT_EQ(sheet.costs.text("COUT_famille2"), sheet.costs.text("COUT_famille"));
    EXPECT_EQ(sheet.costs.text("NOTE"), "");
    sheet.costs.setValue("CAUTION_etat", "Rendue");
    StoreSheetToRecord(*ctx, sheet.panels(), row);
    EXPECT_EQ(row.value("CAUTION_etat").toInt(), 0);
}

TEST_P(MappingTest, AuditCopyMirrorsTheRegistrationNullsIncluded) {
    const qint64 enr = registration();
    insert("ACTIVITES_reglements_log", {});  // unrelated copies stay
    db.conn().exec("UPDATE ACTIVITES SET NOTE = 'première' WHERE Enr = ?", {enr});
    line(enr, "R1", 10);
    const qint64 copy = LogRegistration(db.conn(), enr);
    db.conn().exec("UPDATE ACTIVITES SET NOTE = NULL WHERE Enr = ?", {enr});
    db.conn().exec("DELETE FROM ACTIVITES_reglements WHERE REGLEMENT_id = ?", {enr});
    EXPECT_EQ(LogRegistration(db.conn(), enr), copy);
    EXPECT_TRUE(scalar("SELECT NOTE FROM ACTIVITES_log WHERE Enr = ?", {copy}).isNull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_reglements_log WHERE REGLEMENT_id = ?", {copy})
                  .toInt(),
              0);
    db.conn().exec("UPDATE ACTIVITES SET PIECE = 'FA 24-00008' WHERE Enr = ?", {enr});
    EXPECT_NE(LogRegistration(db.conn(), enr), copy);
    EXPECT_EQ(count("ACTIVITES_log"), 2);
}

TEST_P(MappingTest, StampsCountSecondsAndModifications) {
    data::Record row(*data::Catalogue::instance().table("ACTIVITES"));
    const QDateTime start(QDate(2024, 3, 15), QTime(11, 0));
    data::StampRecord(row, {true, start, 0, 200}, {"U", "P"}, start.addSecs(30));
    EXPECT_EQ(row.value("Modifie_nombre").toInt(), 1);
    EXPECT_EQ(row.value("Modifie_temps").toInt(), 230);
    EXPECT_TRUE(row.isNull("Cree_le"));
    data::StampRecord(row, {false, start, 0, 0}, {"U", "P"}, start.addSecs(-5));
    EXPECT_EQ(row.value("Modifie_temps").toInt(), 0);
    EXPECT_EQ(row.value("Cree_le").toDateTime(), start);
}

TEST_P(MappingTest, BalanceColumnsByActivity) {
    const qint64 enr = registration(80);
    db.conn().exec("UPDATE ACTIVITES SET TOTAL_ce = ? WHERE Enr = ?",
                   {qlonglong(euros(150).raw()), enr});
    line(enr, "R1", 30);
    line(enr, "RB", -10);
    line(enr, "EC", 0,
         {{"REGLEMENT_montant", QVariant()},
          {"REGLEMENT_date", QVariant()},
          {"REGLEMENT_echeance_montant", QVariant::fromValue(euros(25))},
          {"REGLEMENT_echeance_date", QDate(2024, 6, 1)}});
    struct Case {
        const char* code;
        QDate due;
        qint64 paid;
        qint64 balance;
    } cases[] = {{"Billetterie", {}, 20, 60},
                 {"Mutuelle", {}, 0, 0},
                 {"MUTUELLE", {}, 0, 0},
                 {"REMBT", {}, 20, -130},
                 {"Billetterie", QDate(2024, 5, 1), 45, 35}};
    for (const Case& c : cases) {
        const rules::SqlFragment f = BuildPaymentTotalsColumns(db.conn().dialect(), c.code, c.due);
        QVariantList binds = f.binds;
        binds << enr;
        data::Query q = db.conn().query("SELECT " + f.sql + " FROM ACTIVITES WHERE Enr = ?", binds);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.money("REGLEMENT_total"), euros(c.paid)) << c.code;
        EXPECT_EQ(q.money("REGLEMENT_reste"), euros(c.balance)) << c.code;
        EXPECT_EQ(q.money("TOTAL_reste"), euros(c.balance)) << c.code;
    }
    EXPECT_EQ(ListActivityTables(db.conn()), QStringList({"", "Billetterie"}));
}

TEST_P(MappingTest, SchedulePrintRunsTheBalanceDownToItsState) {
    const qint64 enr = registration();
    line(enr, "R1", 30, {{"REGLEMENT_mode", "CHQ"}});
    line(enr, "R2", 120, {{"REGLEMENT_date", QDate(2024, 3, 2)}});
    PaymentScheduleRequest r;
    r.startingBalance = euros(100);
    r.registration = enr;
    PaymentScheduleTable t = PrintPaymentSchedule(db.conn(), r);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0][7], currencyText(euros(70)));
    EXPECT_EQ(t.state, "à Rembourser");
    EXPECT_EQ(t.balance, euros(-50));
    r.councilPays = true;
    EXPECT_EQ(PrintPaymentSchedule(db.conn(), r).state, "à Régler");
    r.councilPays = false;
    r.modeRequired = true;
    t = PrintPaymentSchedule(db.conn(), r);
    EXPECT_EQ(t.rows[1][4], "");
    EXPECT_EQ(t.balance, euros(70));
}

TEST_P(MappingTest, BodyLinesKeepWhatThePanelCannotShow) {
    const qint64 enr = registration();
    insert("ACTIVITES_organismes", {{"REGLEMENT_id", enr},
                                    {"REGLEMENT_type", "R1"},
                                    {"REGLEMENT_montant", QVariant::fromValue(euros(150))}});
    insert("ACTIVITES_organismes", {{"REGLEMENT_id", enr},
                                    {"REGLEMENT_type", "RB2"},
                                    {"REGLEMENT_montant", QVariant::fromValue(euros(-30))}});
    ui::Panel body;
    for (const char* key :
         {"ORGANISME_cout", "ORGANISME_reglements", "ORGANISME_solde", "ACOMPTE_montant",
          "ACOMPTE_date", "REGLEMENT_montant1", "REGLEMENT_date1", "REGLEMENT_montant2",
          "REGLEMENT_date2", "REMBOURSEMENT_montant", "REMBOURSEMENT_date"})
        body.add(ui::ItemType::Text, key);
    body.setValue("ORGANISME_cout", "500");
    LoadBodyPayments(db.conn(), body, enr);
    EXPECT_EQ(body.text("ORGANISME_solde"), currencyText(euros(380)));
    body.setValue("REGLEMENT_date2", "01/04/2024");
    EXPECT_EQ(BodyPaymentBalance(body, "REGLEMENT_montant2"), euros(380));
    data::Transaction t = db.conn().transaction();
    SaveBodyPayments(db.conn(), enr, body);
    t.commit();
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM ACTIVITES_organismes WHERE REGLEMENT_id = ?", {enr}).toInt(),
        3);
    EXPECT_TRUE(
        scalar("SELECT REGLEMENT_montant FROM ACTIVITES_organismes WHERE REGLEMENT_type = 'R2'")
            .isNull());
}

}  // namespace
}  // namespace qm::activity::test
