#include <gtest/gtest.h>

#include "accounting/batch_posting.h"
#include "accounting/ledger_fixture.h"
#include "accounting/registration_removal.h"
#include "core/services/scripted_message_service.h"

namespace qm::accounting::test {
namespace {

class BatchPostingTest : public LedgerTest {
protected:
    qint64 refund(const char* activity, Money council) {
        const qint64 reg = registration(1, QDate(2024, 3, 1), Money(), council);
        setRegistration(reg, "ACTIVITE_table", QString::fromLatin1(activity));
        return reg;
    }
    void detail(qint64 reg, int line, const char* account, double amount,
                const char* analytic = "") {
        insert(QStringLiteral("ACTIVITES_details"),
               {{"DETAIL_id", reg},
                {"DETAIL_ligne", line},
                {"DETAIL_compte", account},
                {"DETAIL_intitule", "Activité"},
                {"DETAIL_analytique", analytic},
                {"DETAIL_participation", QVariant::fromValue(eur(amount))}});
    }
    PaymentBatch::Registration entry(qint64 reg, const char* activity, double amount) {
        PaymentBatch::Registration r;
        r.enr = reg;
        r.activity = QString::fromLatin1(activity);
        r.account = QStringLiteral("6475");
        r.accountLabel = QStringLiteral("Remboursements");
        r.member = QStringLiteral("1234");
        r.amount = eur(amount);
        r.label = QStringLiteral("Virt Jean DUPONT - Rembt. Sport");
        r.analytic = QStringLiteral("AN1");
        return r;
    }
    PaymentBatch::Settings transfer() {
        PaymentBatch::Settings s;
        s.date = QDate(2024, 3, 20);
        s.bank = QStringLiteral("CHQ");
        s.reference = QStringLiteral("VIR-2403");
        s.batchLabel = QStringLiteral("Mars");
        s.bankLabel = QStringLiteral("Virt Mars");
        return s;
    }
    QString rowText(qint64 reg, const char* column) {
        return db.conn()
            .scalar(
                QStringLiteral(
                    "SELECT %1 FROM ACTIVITES_reglements WHERE REGLEMENT_id = ? ORDER BY Enr DESC")
                    .arg(QString::fromLatin1(column)),
                {reg})
            .toString();
    }
};

TEST_P(BatchPostingTest, TransferBatchPostsRegistrationsUnderTheBankLine) {
    const qint64 a = refund("REMBT", eur(30));
    const qint64 ma = refund("MA", eur(35));
    detail(ma, 1, "6475", 10, "S1");
    detail(ma, 2, "6476", 20, "S2");
    detail(ma, 3, "6475", 5, "S3");
    paymentRow(a, "RB9", QDate(2024, 2, 1), eur(-1));
    {
        data::Transaction t = db.conn().transaction();
        PaymentBatch batch(*ledger, transfer());
        EXPECT_TRUE(batch.add(entry(a, "REMBT", 30)));
        EXPECT_TRUE(batch.add(entry(ma, "MA", 35)));
        EXPECT_FALSE(batch.add(entry(a, "REMBT", 0)));
        EXPECT_EQ(batch.finish(), eur(65));
        t.commit();
    }
    const QList<Line> all = lines();
    ASSERT_EQ(all.size(), 4);
    // The bank's line holds the entry's key and comes last in the journal.
    EXPECT_EQ(all[0].account, QStringLiteral("512000"));
    EXPECT_EQ(all[0].amount, eur(-65));
    EXPECT_EQ(all[0].ligne, 4);
    EXPECT_EQ(all[1].account, QStringLiteral("6475"));
    EXPECT_EQ(all[2].amount, eur(15));
    EXPECT_EQ(all[2].analytic, QStringLiteral("S1"));
    EXPECT_EQ(all[3].account, QStringLiteral("6476"));
    for (const Line& l : all) EXPECT_EQ(l.cle, all[0].enr);
    // Marks, payment lines and till lines.
    EXPECT_EQ(registrationValue(a, "COMMANDE_etat").toInt(), 1);
    EXPECT_EQ(registrationValue(a, "ADULTE_talon1").toString(), QStringLiteral("VIR-2403"));
    EXPECT_EQ(rowText(a, "REGLEMENT_type"), QStringLiteral("RB10"));
    EXPECT_EQ(rowText(ma, "REGLEMENT_type"), QStringLiteral("RB"));
    EXPECT_EQ(rowText(ma, "REGLEMENT_compta").toLongLong(), all[2].enr);
    EXPECT_EQ(db.conn()
                  .scalar("SELECT COUNT(*) FROM CAISSES WHERE CAISSE_operation = 'Virement'")
                  .toInt(),
              2);
    expectInvariants();

    // Removing one registration takes its line out of the batch entry alone.
    core::ScriptedMessageService messages;
    messages.answer(core::MsgAnswer::Yes);
    ASSERT_TRUE(DeleteActivityEntries(*ledger, messages, ma));
    const QList<Line> left = lines();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].amount, eur(-30));
    expectInvariants();
}

TEST_P(BatchPostingTest, AFailingRegistrationFailsTheWholeBatch) {
    const qint64 a = refund("REMBT", eur(30));
    const qint64 ma = refund("MA", eur(30));
    detail(ma, 1, "6475", 10);
    detail(ma, 2, "6476", 25);  // 35, not 30
    const QString before = snapshot();
    {
        data::Transaction t = db.conn().transaction();
        PaymentBatch batch(*ledger, transfer());
        batch.add(entry(a, "REMBT", 30));
        EXPECT_THROW(batch.add(entry(ma, "MA", 30)), PostingRefused);
    }  // the run is abandoned: rolled back
    EXPECT_EQ(snapshot(), before);
    // A bank without a disbursement journal refuses at once.
    db.conn().exec("UPDATE MODES_reglement SET MODE_journal2 = NULL WHERE MODE_id = 'CHQ'");
    data::Transaction t = db.conn().transaction();
    PaymentBatch batch(*ledger, transfer());
    EXPECT_THROW(batch.add(entry(a, "REMBT", 30)), PostingRefused);
}

TEST_P(BatchPostingTest, DirectDebitCompletesEveryDueInstalmentItPays) {
    const qint64 reg = registration(1, QDate(2024, 1, 10), eur(90));
    const qint64 e1 = paymentRow(reg, "EC", QDate(), Money(), "VIR", {}, 1);
    const qint64 e2 = paymentRow(reg, "EC", QDate(), Money(), "VIR", {}, 2);
    const qint64 e3 = paymentRow(reg, "EC", QDate(), Money(), "VIR", {}, 3);
    setRow(e1, "REGLEMENT_echeance_date", QDate(2024, 2, 1));
    setRow(e1, "REGLEMENT_echeance_montant", QVariant::fromValue(eur(20)));
    setRow(e2, "REGLEMENT_echeance_date", QDate(2024, 3, 1));
    setRow(e2, "REGLEMENT_echeance_montant", QVariant::fromValue(eur(30)));
    setRow(e3, "REGLEMENT_echeance_date", QDate(2024, 4, 1));
    setRow(e3, "REGLEMENT_echeance_montant", QVariant::fromValue(eur(40)));
    const qint64 other = registration(1, QDate(2024, 1, 10), eur(10));
    paymentRow(other, "R1", QDate(2024, 1, 10), eur(5));
    PaymentBatch::Settings s = transfer();
    s.kind = PaymentBatch::Kind::DirectDebit;
    s.bankLabel = QStringLiteral("Prél Mars");
    {
        data::Transaction t = db.conn().transaction();
        PaymentBatch batch(*ledger, s);
        PaymentBatch::Registration r = entry(reg, "Billetterie2", 50);
        r.account = QStringLiteral("706100");
        batch.add(r);
        r = entry(other, "Billetterie2", 5);
        r.account = QStringLiteral("706100");
        batch.add(r);
        batch.finish();
        t.commit();
    }
    const QList<Line> all = lines();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].amount, eur(55));  // the bank's debit, first
    EXPECT_EQ(all[0].ligne, 1);
    EXPECT_EQ(all[1].amount, eur(-50));
    EXPECT_EQ(reference(e1), all[1].enr);
    EXPECT_EQ(reference(e2), all[1].enr);
    EXPECT_EQ(reference(e3), 0);
    EXPECT_EQ(registrationValue(reg, "COMMANDE_etat").toInt(), 7);
    EXPECT_EQ(rowText(other, "REGLEMENT_type"), QStringLiteral("R2"));
    expectInvariants();
}

TEST_P(BatchPostingTest, ChequeLetterAndMultiActivityRefunds) {
    const qint64 reg = refund("REMBT", eur(120));
    setOptions(true, false, true);
    {
        data::Transaction t = db.conn().transaction();
        PaymentBatch::Registration r = entry(reg, "REMBT", 120);
        r.label = QStringLiteral("Chq Jean DUPONT - Rembt. Sport");
        PostChequeLetterRefund(*ledger, "CHQ", QDate(2024, 3, 20), r, "000123");
        t.commit();
    }
    QList<Line> all = lines();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].account, QStringLiteral("6475"));  // cash basis: the charge account
    EXPECT_EQ(all[0].amount, eur(120));
    EXPECT_EQ(all[1].account, QStringLiteral("512000"));
    EXPECT_EQ(all[0].label, QStringLiteral("Rbst Chq Jean DUPONT - Rembt. Sport"));
    EXPECT_EQ(all[1].piece, QStringLiteral("000123"));
    EXPECT_EQ(rowText(reg, "REGLEMENT_compta").toLongLong(), all[0].enr);

    const qint64 ma = refund("MA", eur(100));
    detail(ma, 1, "6475", 60, "S1");
    detail(ma, 2, "6476", 40, "S2");
    QString label = QStringLiteral("Jean DUPONT");
    {
        data::Transaction t = db.conn().transaction();
        PostMultiActivityRefund(*ledger, ma, QDate(2024, 3, 20), "CHQ", "1234", eur(100), label,
                                "000124");
        t.commit();
    }
    EXPECT_EQ(label, QStringLiteral("Rbst Jean DUPONT"));
    all = lines("ECRITURE_piece = '000124'");
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].ligne, 3);
    EXPECT_EQ(all[2].amount, eur(-100));
    // Details that do not make the amount: nothing at all.
    const QString before = snapshot();
    {
        data::Transaction t = db.conn().transaction();
        EXPECT_THROW(PostMultiActivityRefund(*ledger, ma, QDate(2024, 3, 20), "CHQ", "1234",
                                             eur(99.99), label, "000125"),
                     PostingRefused);
    }
    EXPECT_EQ(snapshot(), before);
    expectInvariants();
}

QM_ON_EVERY_ENGINE(BatchPostingTest);

}  // namespace
}  // namespace qm::accounting::test
