// A registration through its whole life on the test sheet: entered with its household, payments,
// deposit, refund and schedule, saved, shown again, modified, and the ways a save is refused.
#include <QSqlRecord>

#include "activity/balance_columns.h"
#include "activity/participants.h"
#include "activity/payment_balance.h"
#include "activity/payment_panels.h"
#include "activity/payment_schedule.h"
#include "activity/sql_names.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "data/locks.h"
#include "rules/text_helpers.h"
#include "sheet_fixture.h"

namespace qm::activity::test {
namespace {

using core::Money;
using core::MsgAnswer;

Money euros(qint64 units) {
    return Money::fromUnits(units);
}

class RegistrationSaveTest : public ActivityTest {
protected:
    // Member, spouse and children ticked; costs 1600 / 400 / 2000; a deposit of 100, payments of
    // 300, 150 and 100, a refund of 50; the 1000 left shared over three monthly instalments.
    void enter(TestSheet& sheet) {
        sheet.registration.setValue("ACTIVITE_inscription", "15/03/2024");
        sheet.registration.setValue("ACCORD_date", "15/03/2024");
        sheet.setState(1);
        ParticipantOptions options;
        options.date = QDate(2024, 3, 15);
        const ParticipantsResult found =
            LoadParticipantsPanel(*ctx, sheet.registration, "m001", options);
        ASSERT_TRUE(found.found);
        ASSERT_EQ(found.listed, 4);
        for (int n = 1; n <= 4; ++n)
            sheet.registration.setChecked(QStringLiteral("AD_check") + QString::number(n), true);
        // Costs as the pricing writes them.
        sheet.costs.setValue("COUT_famille", currencyText(euros(1600)));
        sheet.costs.setValue("COUT_ce", currencyText(euros(400)));
        sheet.costs.setValue("COUT_total", currencyText(euros(2000)));
        sheet.type(sheet.costs, "TOTAL_famille", "1600");
        sheet.type(sheet.payments, "ACOMPTE_montant", "100");
        sheet.type(sheet.payments, "ACOMPTE_date", "01/03/2024");
        sheet.type(sheet.payments, "ACOMPTE_mode", "CHQ");
        const char* amounts[3] = {"300", "150", "100"};
        for (int n = 1; n <= 3; ++n) {
            const QString k = QString::number(n);
            sheet.type(sheet.payments, "REGLEMENT_montant" + k, amounts[n - 1]);
            sheet.type(sheet.payments, "REGLEMENT_date" + k, "1" + k + "/03/2024");
            sheet.type(sheet.payments, "REGLEMENT_mode" + k, "CHQ");
            sheet.type(sheet.payments, "REGLEMENT_piece" + k, "BNP 00012" + k);
        }
        sheet.type(sheet.payments, "REMBOURSEMENT_montant", "50");
        sheet.type(sheet.payments, "REMBOURSEMENT_date", "14/03/2024");
        sheet.type(sheet.payments, "REMBOURSEMENT_mode", "VIR");
        sheet.type(sheet.payments, "ECHEANCE_nombre", "3");
        sheet.type(sheet.payments, "ECHEANCE_periodicite", "Tous les mois");
        sheet.type(sheet.payments, "ECHEANCE_a_partir", "05/04/2024");
        sheet.type(sheet.payments, "ECHEANCE_mode", "PRE");
        BuildPaymentSchedule(sheet.panels(), scheduleOn(familyAmountDue(sheet.panels())));
    }

    qint64 saveNew(TestSheet& sheet) {
        RegistrationEditor editor(*ctx);
        editor.beginNew();
        services.clock.advanceSeconds(200);
        const RegistrationSaveResult r = editor.save(request(sheet));
        EXPECT_TRUE(r.saved) << qPrintable(r.message);
        return r.enr;
    }

    QStringList lineDump(qint64 enr) {
        const SqlNames n(db.conn().dialect());
        data::Query q = db.conn().query(
            "SELECT REGLEMENT_type, REGLEMENT_ligne, REGLEMENT_ligne2, REGLEMENT_montant, "
            "REGLEMENT_echeance_montant, REGLEMENT_echeance_date, REGLEMENT_date, REGLEMENT_mode "
            "FROM " +
                n.table("ACTIVITES_reglements") +
                " WHERE REGLEMENT_id = ? ORDER BY "
                "REGLEMENT_ligne",
            {enr});
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 8; ++i) cells << q.text(q.record().fieldName(i));
            rows << cells.join('|');
        }
        return rows;
    }
};
QM_ON_EVERY_ENGINE(RegistrationSaveTest);

TEST_P(RegistrationSaveTest, SavedRegistrationComesBackIdenticallyWithListAndSheetAgreeing) {
    TestSheet sheet;
    enter(sheet);
    // The balance shared over three instalments: whole units, the cents and the rest on the last.
    EXPECT_EQ(sheet.schedule.text("REGLEMENT_ligne1"), currencyText(euros(333)));
    EXPECT_EQ(sheet.schedule.text("REGLEMENT_ligne2"), currencyText(euros(333)));
    EXPECT_EQ(sheet.schedule.text("REGLEMENT_ligne3"), currencyText(euros(334)));
    EXPECT_EQ(sheet.schedule.require("REGLEMENT_ligne2").caption(), "05/05/2024");
    EXPECT_TRUE(hasPostingMark(sheet.schedule.require("REGLEMENT_date1")));

    const qint64 enr = saveNew(sheet);
    ASSERT_GT(enr, 0);

    // Totals, number, stamps and the audit copy.
    const auto row =
        data::Record::load(db.conn(), *data::Catalogue::instance().table("ACTIVITES"), enr);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("TOTAL_famille").value<Money>(), euros(1600));
    EXPECT_EQ(row->value("TOTAL_ce").value<Money>(), euros(400));
    EXPECT_EQ(row->value("TOTAL_total").value<Money>(), euros(2000));
    EXPECT_EQ(row->value("PIECE").toString(), "FA 24-00001");
    EXPECT_EQ(row->value("Cree_le").toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    EXPECT_EQ(row->value("Cree_par").toString(), "TEST");
    EXPECT_EQ(row->value("Cree_poste").toString(), "POSTE1");
    EXPECT_EQ(row->value("Modifie_temps").toInt(), 200);
    EXPECT_TRUE(row->isNull("Modifie_nombre"));
    const qint64 copy =
        scalar("SELECT Enr FROM ACTIVITES_log WHERE PIECE = ?", {"FA 24-00001"}).toLongLong();
    ASSERT_GT(copy, 0);
    EXPECT_EQ(scalar("SELECT ACTIVITE_enr FROM ACTIVITES_log WHERE Enr = ?", {copy}).toLongLong(),
              enr);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_reglements_log WHERE REGLEMENT_id = ?", {copy})
                  .toInt(),
              8);

    // Lines: deposit, three payments, the refund (negative), three instalments.
    EXPECT_EQ(lineDump(enr),
              QStringList({"AC|1||1000000|1000000|2024-03-01|2024-03-01|CHQ",
                           "R1|2||3000000|3000000|2024-03-11|2024-03-11|CHQ",
                           "R2|3||1500000|1500000|2024-03-12|2024-03-12|CHQ",
                           "R3|4||1000000|1000000|2024-03-13|2024-03-13|CHQ",
                           "RB|5||-500000|-500000|2024-03-14|2024-03-14|VIR",
                           "EC|6|1||3330000|2024-04-05||PRE", "EC|7|2||3330000|2024-05-05||PRE",
                           "EC|8|3||3340000|2024-06-05||PRE"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CAISSES WHERE CAISSE_enr = ?", {enr}).toInt(), 4);
    EXPECT_EQ(
        scalar("SELECT SUM(CAISSE_montant) FROM CAISSES WHERE CAISSE_enr = ?", {enr}).toLongLong(),
        euros(500).raw());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_participants WHERE PARTICIPANT_id = ?", {enr})
                  .toInt(),
              4);

    // Shown again on a fresh sheet: every item as it was entered.
    TestSheet again;
    show(again, enr);
    for (const char* key :
         {"ACOMPTE_montant", "ACOMPTE_date", "REGLEMENT_montant1", "REGLEMENT_date2",
          "REGLEMENT_piece3", "REMBOURSEMENT_montant", "REMBOURSEMENT_mode", "ECHEANCE_nombre",
          "ECHEANCE_periodicite", "ECHEANCE_a_partir", "ECHEANCE_mode"})
        EXPECT_EQ(again.payments.text(key), sheet.payments.text(key)) << key;
    for (const char* key : {"COUT_famille", "COUT_ce", "COUT_total", "TOTAL_famille"})
        EXPECT_EQ(again.costs.text(key), sheet.costs.text(key)) << key;
    for (int n = 1; n <= 3; ++n) {
        const QString k = QString::number(n);
        EXPECT_EQ(again.schedule.text("REGLEMENT_ligne" + k),
                  sheet.schedule.text("REGLEMENT_ligne" + k));
        EXPECT_EQ(again.schedule.require("REGLEMENT_ligne" + k).caption(),
                  sheet.schedule.require("REGLEMENT_ligne" + k).caption());
    }
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(again.registration.isChecked("AD_check" + QString::number(n))) << n;
    EXPECT_EQ(SummariseParticipants(again.registration, kModify, false, false).caption,
              "2 adultes et 2 enfants");

    // The list's balance and the sheet's result are the same 1000 still owed.
    const rules::SqlFragment columns =
        BuildPaymentTotalsColumns(db.conn().dialect(), "Billetterie");
    const SqlNames n(db.conn().dialect());
    QVariantList binds = columns.binds;
    binds << enr;
    data::Query list = db.conn().query("SELECT " + columns.sql + " FROM " + n.table("ACTIVITES") +
                                           " WHERE " + n.qcol("ACTIVITES", "Enr") + " = ?",
                                       binds);
    ASSERT_TRUE(list.next());
    EXPECT_EQ(list.money("REGLEMENT_total"), euros(600));
    EXPECT_EQ(list.money("REGLEMENT_reste"), euros(1000));
    const ui::PanelItem& result = again.schedule.require(kResultKey);
    EXPECT_EQ(result.caption(), "     à nous Régler");
    EXPECT_EQ(rules::parseAmountMoney(result.text()), list.money("REGLEMENT_reste"));
    EXPECT_EQ(PaymentBalance(again.panels(), {}, familyAmountDue(again.panels())),
              list.money("REGLEMENT_reste"));
}

TEST_P(RegistrationSaveTest, ModificationIsStampedAndAnotherWorkstationsChangeIsNotOverwritten) {
    TestSheet sheet;
    enter(sheet);
    const qint64 enr = saveNew(sheet);

    services.clock.set(QDateTime(QDate(2024, 3, 20), QTime(11, 0)));
    TestSheet edit;
    RegistrationEditor editor(*ctx);
    ASSERT_TRUE(editor.beginModify(enr));
    show(edit, enr);
    edit.type(edit.payments, "REGLEMENT_montant4", "100");
    edit.type(edit.payments, "REGLEMENT_date4", "20/03/2024");
    BuildPaymentSchedule(edit.panels(), scheduleOn(familyAmountDue(edit.panels())));
    services.clock.advanceSeconds(30);
    RegistrationSaveResult r = editor.save(request(edit));
    ASSERT_TRUE(r.saved) << qPrintable(r.message);
    const auto row =
        data::Record::load(db.conn(), *data::Catalogue::instance().table("ACTIVITES"), enr);
    EXPECT_EQ(row->value("Modifie_nombre").toInt(), 1);
    EXPECT_EQ(row->value("Modifie_le").toDateTime(), QDateTime(QDate(2024, 3, 20), QTime(11, 0)));
    EXPECT_EQ(row->value("Modifie_temps").toInt(), 230);
    EXPECT_EQ(row->value("Cree_le").toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    // Three instalments of 300 now that 100 more is paid.
    EXPECT_EQ(scalar("SELECT SUM(REGLEMENT_echeance_montant) FROM ACTIVITES_reglements WHERE "
                     "REGLEMENT_id = ? AND REGLEMENT_type = 'EC'",
                     {enr})
                  .toLongLong(),
              euros(900).raw());

    // The lock was lost and another workstation saved meanwhile: nothing of ours is written.
    ASSERT_TRUE(editor.beginModify(enr));
    TestSheet stale;
    show(stale, enr);
    stale.type(stale.costs, "COUT_famille", "9999");
    db.conn().exec("UPDATE ACTIVITES SET Modifie_nombre = 2, NOTE = 'autre poste' WHERE Enr = ?",
                   {enr});
    const QStringList before = lineDump(enr);
    r = editor.save(request(stale));
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.contains("modifié sur un autre poste")) << qPrintable(r.message);
    EXPECT_TRUE(editor.isEditing());
    EXPECT_EQ(scalar("SELECT TOTAL_famille FROM ACTIVITES WHERE Enr = ?", {enr}).toLongLong(),
              euros(1600).raw());
    EXPECT_EQ(scalar("SELECT NOTE FROM ACTIVITES WHERE Enr = ?", {enr}).toString(), "autre poste");
    EXPECT_EQ(lineDump(enr), before);
}

TEST_P(RegistrationSaveTest, FailedSaveLeavesNothingAndReleasesTheSaveLock) {
    TestSheet sheet;
    enter(sheet);
    const QStringList tables = {"ACTIVITES", "ACTIVITES_reglements", "ACTIVITES_participants",
                                "CAISSES",   "ACTIVITES_log",        "ACTIVITES_reglements_log",
                                "PIECES"};
    QList<int> before;
    for (const QString& t : tables) before << count(t);

    RegistrationEditor editor(*ctx);
    editor.beginNew();
    RegistrationSaveRequest req = request(sheet);
    req.post = [](qint64, const QString&) {
        throw data::DbError("Le transfert comptable ne peut être effectué !");
    };
    const RegistrationSaveResult r = editor.save(req);
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.contains("Le transfert comptable ne peut être effectué !"));
    EXPECT_TRUE(editor.isEditing());
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(count(tables[i]), before[i]) << qPrintable(tables[i]);
    EXPECT_EQ(db.conn().transactionDepth(), 0);

    // Another workstation can save at once.
    auto other = db.openAnother();
    data::Lock lock;
    core::ScriptedMessageService none;
    EXPECT_TRUE(data::acquireGlobalLock(*other, none, lock));
    EXPECT_EQ(none.count(), 0);
    data::releaseLock(lock);

    // And the edit can be saved once the posting works.
    req.post = {};
    EXPECT_TRUE(editor.save(req).saved);
}

TEST_P(RegistrationSaveTest, SecondWorkstationIsRefusedUntilTheFirstLetsGo) {
    TestSheet sheet;
    enter(sheet);
    const qint64 enr = saveNew(sheet);

    RegistrationEditor mine(*ctx);
    ASSERT_TRUE(mine.beginModify(enr));

    auto otherConn = db.openAnother();
    core::FakeServices otherServices;
    ActivityContext otherCtx{*otherConn, otherServices.services(), accounting, *rules,
                             ctx->settings};
    RegistrationEditor theirs(otherCtx);
    otherServices.message.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(theirs.beginModify(enr));
    ASSERT_EQ(otherServices.message.count(), 1);
    EXPECT_TRUE(otherServices.message.lastText().contains("POSTE1"));

    mine.cancel();
    EXPECT_TRUE(theirs.beginModify(enr));
    EXPECT_EQ(otherServices.message.count(), 1);
}

TEST_P(RegistrationSaveTest, WorkstationWithALongNameSavesAndModifiesWithItsNameCut) {
    const QString user = QString(60, QChar(u'é'));
    const QString station = QStringLiteral("POSTE-") + QString(60, QLatin1Char('X'));
    auto longConn = db.openAnother({user, station});
    core::FakeServices longServices;
    DatabaseSharedRules longRules(*longConn, &longServices.macros);
    ActivityContext longCtx{*longConn, longServices.services(), accounting, longRules,
                            ctx->settings};
    // The sheet's hooks, on that workstation's connection.
    auto onLongConn = [&](TestSheet& sheet) {
        RegistrationSaveRequest req = request(sheet);
        req.writeChildren = [&](qint64 enr) {
            SaveParticipantRows(*longConn, enr, sheet.registration);
        };
        return req;
    };
    TestSheet sheet;
    enter(sheet);
    RegistrationEditor editor(longCtx);
    editor.beginNew();
    RegistrationSaveResult r = editor.save(onLongConn(sheet));
    ASSERT_TRUE(r.saved) << qPrintable(r.message);
    const qint64 enr = r.enr;

    ASSERT_TRUE(editor.beginModify(enr));
    TestSheet edit;
    show(edit, enr);
    r = editor.save(onLongConn(edit));
    ASSERT_TRUE(r.saved) << qPrintable(r.message);

    const auto row =
        data::Record::load(db.conn(), *data::Catalogue::instance().table("ACTIVITES"), enr);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("Cree_par").toString(), user.left(50));
    EXPECT_EQ(row->value("Cree_poste").toString(), station.left(50));
    EXPECT_EQ(row->value("Modifie_par").toString(), user.left(50));
    EXPECT_EQ(row->value("Modifie_poste").toString(), station.left(50));
    EXPECT_EQ(row->value("Modifie_nombre").toInt(), 1);
}

TEST_P(RegistrationSaveTest, AmountThatDoesNotReadIsRefusedBeforeAnythingIsWritten) {
    TestSheet sheet;
    enter(sheet);
    sheet.type(sheet.payments, "REGLEMENT_montant5", "12,5x");
    RegistrationEditor editor(*ctx);
    editor.beginNew();
    const int registrations = count("ACTIVITES");
    const RegistrationSaveResult r = editor.save(request(sheet));
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "Le montant est erroné !");
    EXPECT_EQ(r.focusKey, "REGLEMENT_montant5");
    EXPECT_EQ(services.message.requests().back().title, "Contrôle de la saisie");
    EXPECT_EQ(count("ACTIVITES"), registrations);
}

}  // namespace
}  // namespace qm::activity::test
