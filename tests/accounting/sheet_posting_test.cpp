#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "accounting/ledger_fixture.h"

namespace qm::accounting::test {
namespace {

// An entry line as a test states it: journal, account, amount.
struct Expected {
    const char* journal;
    const char* account;
    double amount;
};

void expectLines(const QList<Line>& got, const QList<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].journal, QString::fromLatin1(want[i].journal)) << "line " << i;
        EXPECT_EQ(got[i].account, QString::fromLatin1(want[i].account)) << "line " << i;
        EXPECT_EQ(got[i].amount, eur(want[i].amount)) << "line " << i;
    }
}

class SheetPostingTest : public LedgerTest {};

TEST_P(SheetPostingTest, AccrualSalePostsInvoicePaymentsAndRefundAsBalancedEntries) {
    const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
    const qint64 r1 = paymentRow(reg, "R1", QDate(2024, 3, 10), eur(50), "CHQ", "123");
    const qint64 r2 = paymentRow(reg, "R2", QDate(2024, 4, 2), eur(70), "VIR");
    const qint64 rb = paymentRow(reg, "RB", QDate(2024, 5, 1), eur(-20), "CHQ");

    const PostingOutcome out = post(reg, sale());
    ASSERT_TRUE(out.posted) << out.message.toStdString();
    const QList<Line> all = lines();
    expectLines(all, {{"VT", "411 1234", 120},
                      {"VT", "706100", -120},
                      {"BQ2", "411 1234", 20},
                      {"BQ2", "512000", -20},
                      {"BQ", "511200", 50},
                      {"BQ", "411 1234", -50},
                      {"BQ3", "512100", 70},
                      {"BQ3", "411 1234", -70}});
    // Each journal and month numbers from 1; drafts, labels as the sheet's.
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].ligne, i % 2 + 1);
        EXPECT_EQ(all[i].type, QStringLiteral("G"));
        EXPECT_EQ(all[i].analytic, QStringLiteral("AN1"));
    }
    EXPECT_EQ(all[0].label, QStringLiteral("Fa DUPONT Jean Concert"));
    EXPECT_EQ(all[0].piece, QStringLiteral("FA 24-00001"));
    EXPECT_EQ(all[2].label, QStringLiteral("Rbst DUPONT Jean Concert"));
    EXPECT_EQ(all[4].label, QStringLiteral("Chq DUPONT Jean Concert"));
    EXPECT_EQ(all[4].piece, QStringLiteral("123"));
    // The references point at each entry's first line.
    EXPECT_EQ(registrationValue(reg, "FACTURE_compta").toLongLong(), all[0].enr);
    EXPECT_EQ(reference(rb), all[2].enr);
    EXPECT_EQ(reference(r1), all[4].enr);
    EXPECT_EQ(reference(r2), all[6].enr);
    // The member's account came with its third party.
    EXPECT_EQ(db.conn()
                  .scalar("SELECT TIERS_nom FROM compta.TIERS t JOIN compta.COMPTES c ON "
                          "c.Enr = t.TIERS_id WHERE c.COMPTE_id = ?",
                          {QStringLiteral("411 1234")})
                  .toString(),
              QStringLiteral("DUPONT Jean"));
    expectInvariants();
}

TEST_P(SheetPostingTest, CounterpartFollowsTheBasisAndTheChargeFlag) {
    struct Case {
        bool cashBasis, memberAccounts, charge;
        QList<Expected> want;
    };
    const QList<Case> cases{
        // Cash basis: no invoice, the payment books the product account.
        {true, true, false, {{"BQ", "511200", 50}, {"BQ", "706100", -50}}},
        // Accrual without member accounts: the body's customer account.
        {false,
         false,
         false,
         {{"VT", "411ORG", 50},
          {"VT", "706100", -50},
          {"BQ", "511200", 50},
          {"BQ", "411ORG", -50}}},
        // A charge: purchases journal, the body's supplier account, the disbursement side.
        {false,
         false,
         true,
         {{"AC", "604100", 80},
          {"AC", "401ORG", -80},
          {"BQ2", "401ORG", 50},
          {"BQ2", "512000", -50}}},
    };
    for (const Case& c : cases) {
        setOptions(c.cashBasis, c.memberAccounts, true);
        db.conn().exec("DELETE FROM compta.ECRITURES");
        const qint64 reg = registration(1, QDate(2024, 3, 10), eur(50), eur(80));
        paymentRow(reg, "R1", QDate(2024, 3, 12), eur(50));
        SheetPosting p = sale();
        p.charge = c.charge;
        ASSERT_TRUE(post(reg, p).posted);
        expectLines(lines(), c.want);
        expectInvariants();
    }
}

TEST_P(SheetPostingTest, SavingAgainUnchangedWritesNothing) {
    for (const bool draft : {true, false}) {
        setOptions(false, true, draft);
        const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
        paymentRow(reg, "R1", QDate(2024, 3, 10), eur(50), "CHQ", "123");
        paymentRow(reg, "RB", QDate(2024, 3, 20), eur(-10));
        ASSERT_TRUE(post(reg, sale()).posted);
        const QList<Line> before = lines();
        SheetPosting again = sale();
        again.label = QStringLiteral("Autre libellé");  // labels are not compared
        ASSERT_TRUE(post(reg, again).posted);
        EXPECT_EQ(lines().size(), before.size()) << "draft " << draft;
        expectInvariants(before);
    }
}

TEST_P(SheetPostingTest, ChangedLineReplacesDraftAndReversesValidatedEntry) {
    for (const bool draft : {true, false}) {
        SCOPED_TRACE(draft ? "draft" : "validated");
        // An empty ledger: its lines and their numbering.
        db.conn().exec("DELETE FROM compta.ECRITURES");
        db.conn().exec("DELETE FROM compta.ECRITURES_lignes");
        setOptions(false, true, draft);
        const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
        const qint64 r1 = paymentRow(reg, "R1", QDate(2024, 3, 10), eur(50));
        ASSERT_TRUE(post(reg, sale()).posted);
        const QList<Line> before = lines();
        const qint64 old = reference(r1);

        setRow(r1, "REGLEMENT_montant", QVariant::fromValue(eur(60)));
        ASSERT_TRUE(post(reg, sale()).posted);
        const QList<Line> after = lines();
        const qint64 now = reference(r1);
        EXPECT_NE(now, old);
        const QList<Line> fresh = lines("ECRITURE_cle = ?", {now});
        expectLines(fresh, {{"BQ", "511200", 60}, {"BQ", "411 1234", -60}});
        if (draft) {
            EXPECT_TRUE(lines("ECRITURE_cle = ?", {old}).isEmpty());
            EXPECT_EQ(after.size(), before.size());
        } else {
            // The old entry stays, marked; its "Ext." entry cancels it; the invoice is untouched.
            const QList<Line> kept = lines("ECRITURE_cle = ?", {old});
            ASSERT_EQ(kept.size(), 2);
            EXPECT_TRUE(kept[0].reversed && kept[1].reversed);
            const QList<Line> ext = lines("ECRITURE_libelle LIKE ?", {QStringLiteral("Ext.%")});
            expectLines(ext, {{"BQ", "511200", -50}, {"BQ", "411 1234", 50}});
            EXPECT_EQ(ext[0].type, QStringLiteral("V"));
            EXPECT_EQ(ext[0].ligne, 3);
            EXPECT_NE(ext[0].numero, 0);
            EXPECT_EQ(after.size(), before.size() + 4);
        }
        expectInvariants(before);
        // Saved once more as it now is: nothing more.
        ASSERT_TRUE(post(reg, sale()).posted);
        EXPECT_EQ(lines().size(), after.size());
    }
}

TEST_P(SheetPostingTest, LineDroppedBySaveIsCancelledAndNeverTwice) {
    setOptions(false, true, false);
    const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
    const qint64 r1 = paymentRow(reg, "R1", QDate(2024, 3, 10), eur(50));
    ASSERT_TRUE(post(reg, sale()).posted);
    const qint64 old = reference(r1);
    db.conn().exec("DELETE FROM ACTIVITES_reglements WHERE Enr = ?", {r1});
    SheetPosting p = sale();
    p.previousReferences = {old};
    const QList<Line> before = lines();
    ASSERT_TRUE(post(reg, p).posted);
    EXPECT_EQ(lines().size(), before.size() + 2);  // its reversal
    ASSERT_TRUE(post(reg, p).posted);
    EXPECT_EQ(lines().size(), before.size() + 2);  // not reversed twice
    expectInvariants(before);
}

TEST_P(SheetPostingTest, DateOutsideEveryOpenYearIsRefusedAndNothingChanges) {
    const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
    paymentRow(reg, "R1", QDate(2024, 3, 10), eur(50));
    paymentRow(reg, "R2", QDate(2025, 3, 1), eur(70));  // after the overlap of 2024
    const QString before = snapshot();
    const PostingOutcome out = post(reg, sale());
    EXPECT_FALSE(out.posted);
    EXPECT_TRUE(out.message.startsWith(
        QStringLiteral("Attention - Aucun dossier comptable n'est actuellement paramétré")));
    EXPECT_EQ(snapshot(), before);
}

TEST_P(SheetPostingTest, UnbalancedSaleAndMissingAccountAreRefused) {
    // The sale's article lines do not make its amount: no entry is written out of balance.
    const qint64 reg = registration(1, QDate(2024, 3, 10), eur(100));
    SheetPosting p = sale();
    p.sales = true;
    p.split = SplitArrays{{"706100", "706200"}, {"", ""}, {eur(60), eur(30)}};
    const QString before = snapshot();
    PostingOutcome out = post(reg, p);
    EXPECT_FALSE(out.posted);
    EXPECT_TRUE(out.message.contains(QStringLiteral("équilibrent")));
    EXPECT_EQ(snapshot(), before);
    // A mode without its receipt account.
    db.conn().exec("UPDATE MODES_reglement SET MODE_compte1 = NULL WHERE MODE_id = 'CHQ'");
    const qint64 other = registration(0, QDate(), eur(0));
    paymentRow(other, "R1", QDate(2024, 3, 10), eur(50));
    const QString withRows = snapshot();
    out = post(other, sale());
    EXPECT_FALSE(out.posted);
    EXPECT_EQ(snapshot(), withRows);
}

TEST_P(SheetPostingTest, SaleByArticleSplitsPaymentsExactlyAndReplacesItsInvoice) {
    const qint64 reg = registration(1, QDate(2024, 3, 10), eur(100));
    paymentRow(reg, "R1", QDate(2024, 3, 10), eur(100));
    SheetPosting p = sale();
    p.sales = true;
    p.split =
        SplitArrays{{"706100", "706200", "706300"}, {"A", "B", ""}, {eur(5), eur(20), eur(75)}};
    ASSERT_TRUE(post(reg, p).posted);
    const qint64 first = registrationValue(reg, "ARTICLE_compta1").toLongLong();
    expectLines(lines("ECRITURE_cle = ?", {first}), {{"VT", "411 1234", 100},
                                                     {"VT", "706100", -5},
                                                     {"VT", "706200", -20},
                                                     {"VT", "706300", -75}});
    // The sale changes: the earlier invoice goes, one invoice remains.
    setRegistration(reg, "TOTAL_famille", QVariant::fromValue(eur(90)));
    p.split = SplitArrays{{"706100", "706200"}, {"A", "B"}, {eur(45), eur(45)}};
    ASSERT_TRUE(post(reg, p).posted);
    EXPECT_TRUE(lines("ECRITURE_cle = ?", {first}).isEmpty());
    EXPECT_EQ(lines("ECRITURE_journal = 'VT'").size(), 3);
    expectInvariants();
}

TEST_P(SheetPostingTest, RefusedRegistrationGetsValidatedCreditNote) {
    const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
    ASSERT_TRUE(post(reg, sale()).posted);
    const qint64 invoice = registrationValue(reg, "FACTURE_compta").toLongLong();
    setRegistration(reg, "ACCORD_etat", 2);
    ASSERT_TRUE(post(reg, sale()).posted);
    EXPECT_EQ(registrationValue(reg, "FACTURE_compta").toLongLong(), 0);
    const qint64 credit = registrationValue(reg, "AVOIR_compta").toLongLong();
    const QList<Line> note = lines("ECRITURE_cle = ?", {credit});
    expectLines(note, {{"VT", "706100", 120}, {"VT", "411 1234", -120}});
    EXPECT_EQ(note[0].label, QStringLiteral("Av  DUPONT Jean Concert"));
    EXPECT_EQ(note[0].type, QStringLiteral("V"));
    // The invoice is validated with its own number.
    const QList<Line> inv = lines("ECRITURE_cle = ?", {invoice});
    ASSERT_EQ(inv.size(), 2);
    EXPECT_EQ(inv[0].type, QStringLiteral("V"));
    EXPECT_NE(inv[0].numero, 0);
    EXPECT_NE(inv[0].numero, note[0].numero);
    expectInvariants();
}

TEST_P(SheetPostingTest, LinesOfAClosedYearAreLeftAlone) {
    setOptions(false, true, true);
    const qint64 reg = registration(1, QDate(2024, 3, 10), eur(120));
    paymentRow(reg, "R1", QDate(2024, 3, 10), eur(50));
    ASSERT_TRUE(post(reg, sale()).posted);
    const QList<Line> before = lines();
    db.conn().exec("UPDATE compta.DOSSIERS SET DOSSIER_cloture = 1");
    addYear(QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    // Unchanged: saved without a word. A new payment of the new year posts there.
    const qint64 r2 = paymentRow(reg, "R2", QDate(2025, 1, 10), eur(70));
    ASSERT_TRUE(post(reg, sale()).posted);
    EXPECT_EQ(lines("ECRITURE_cle = ?", {reference(r2)}).first().year, QStringLiteral("2025"));
    expectInvariants(before);
    // A changed line of the closed year is refused, the year is not rewritten.
    db.conn().exec(
        "UPDATE ACTIVITES_reglements SET REGLEMENT_montant = ? WHERE REGLEMENT_type = 'R1'",
        {QVariant::fromValue(eur(55))});
    EXPECT_FALSE(post(reg, sale()).posted);
    expectInvariants(before);
}

QM_ON_EVERY_ENGINE(SheetPostingTest);

}  // namespace
}  // namespace qm::accounting::test

namespace qm::accounting::test {
namespace {

class ConcurrentPostingTest : public LedgerTest {};

// Two workstations post into the same journal and month at once: the second waits for the
// first's numbering and continues after it.
TEST_P(ConcurrentPostingTest, TwoSessionsNeverShareLineNumbers) {
    const qint64 first = registration(1, QDate(2024, 3, 10), eur(0));
    const qint64 second = registration(1, QDate(2024, 3, 10), eur(0));
    paymentRow(first, "R1", QDate(2024, 3, 10), eur(50));
    paymentRow(second, "R1", QDate(2024, 3, 11), eur(70));
    data::Transaction t = db.conn().transaction();
    ASSERT_TRUE(PostActivitySheet(*ledger, first, sale()).posted);
    std::atomic<bool> done{false};
    bool posted = false;
    std::thread other([&] {
        std::unique_ptr<data::Connection> conn = db.openAnother();
        data::PreparedStatements sql(*conn);
        Ledger l{*conn, sql, ledger->settings, ledger->folder, ledger->now};
        data::Transaction tx = conn->transaction();
        posted = PostActivitySheet(l, second, sale()).posted;
        tx.commit();
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(done) << "the second session did not wait for the first's numbering";
    t.commit();
    other.join();
    EXPECT_TRUE(posted);
    QList<qint64> numbers;
    for (const Line& l : lines("ECRITURE_journal = 'BQ'")) numbers << l.ligne;
    EXPECT_EQ(numbers, (QList<qint64>{1, 2, 3, 4}));
    expectInvariants();
}

QM_ON_SERVER_ONLY(ConcurrentPostingTest);

}  // namespace
}  // namespace qm::accounting::test
