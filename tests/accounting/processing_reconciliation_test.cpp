#include "accounting/processing/reconciliation.h"
#include "accounting/processing_fixture.h"

namespace qm::accounting::test {
namespace {

using processing::PostingRow;
using processing::ReconciliationEntry;
using processing::ReconciliationSave;
using processing::StatementLine;

const QString kBank = QStringLiteral("512000");

class ReconciliationTest : public ProcessingTest {
protected:
    void SetUp() override {
        ProcessingTest::SetUp();
        if (IsSkipped())
            return;
        db.conn().exec(QStringLiteral("UPDATE compta.COMPTES SET COMPTE_rapprochement = 1, "
                                      "COMPTE_rapprochement_journal = 'BQ' WHERE COMPTE_id = ?"),
                       {kBank});
    }

    // A line on the bank (positive: money received) with its counter line on 706000.
    qint64 bankLine(const QDate& date, Money amount, const QString& piece = QStringLiteral("P")) {
        const qint64 first = entry(date, kBank, QStringLiteral("706000"), amount,
                                   QStringLiteral("V"), QStringLiteral("BQ"), piece);
        db.conn().exec(QStringLiteral("UPDATE compta.ECRITURES SET ECRITURE_ligne = Enr WHERE "
                                      "ECRITURE_cle = ?"),
                       {first});
        return first;
    }
    QDate mark(qint64 enr) {
        return data::dateFromStorage(value(
            QStringLiteral("SELECT ECRITURE_rapprochement FROM compta.ECRITURES WHERE Enr = ?"),
            {enr}));
    }
    // Loads the day and points exactly `pointed` among the lines listed.
    ReconciliationSave at(const QDate& day, Money statement, const QList<qint64>& pointed) {
        ReconciliationSave s;
        s.account = kBank;
        s.day = day;
        s.statementBalance = statement;
        s.entries = processing::LoadReconciliation(*ledger, kBank, day).entries;
        for (ReconciliationEntry& e : s.entries) e.pointed = pointed.contains(e.enr);
        return s;
    }
    QString fullSnapshot() {
        QString out = snapshot();
        data::Query q =
            db.conn().query(QStringLiteral("SELECT * FROM compta.RAPPROCHEMENTS ORDER BY 1"));
        while (q.next())
            for (int i = 0; i < q.columnCount(); ++i) out += q.value(i).toString() + u'|';
        return out;
    }
};

TEST_P(ReconciliationTest, SavesOnlyWhenTheFinalBalanceIsZero) {
    const qint64 deposit = bankLine(QDate(2024, 3, 1), eur(1000));
    const qint64 cheque = bankLine(QDate(2024, 3, 10), eur(-200));
    bankLine(QDate(2024, 4, 2), eur(70));  // after the day: neither listed nor counted

    const processing::ReconciliationLoad load =
        processing::LoadReconciliation(*ledger, kBank, QDate(2024, 3, 31));
    EXPECT_EQ(load.book, eur(800));
    ASSERT_EQ(load.entries.size(), 2);
    EXPECT_FALSE(load.entries[0].pointed);

    // Charges of 10 debited and a transfer of 110 credited by the bank, not in the books; lines
    // without a day or an amount are dropped, the others numbered from 1.
    ReconciliationSave s = at(QDate(2024, 3, 31), eur(1100), {deposit});
    s.statement = {{QDate(2024, 3, 12), eur(10), QStringLiteral("Frais")},
                   {QDate(), eur(5), QStringLiteral("Sans date")},
                   {QDate(2024, 3, 14), Money(), QStringLiteral("Sans montant")},
                   {QDate(2024, 3, 20), eur(-110), QStringLiteral("Virement reçu")}};
    const processing::ReconciliationFigures f = processing::ComputeReconciliation(
        load.book, s.statementBalance, s.entries, {s.statement[0], s.statement[3]}, Money());
    EXPECT_EQ(f.difference, eur(-300));
    EXPECT_EQ(f.unpointed, eur(-200));
    EXPECT_EQ(f.notPosted, eur(-100));
    EXPECT_TRUE(f.final.isZero());

    // One cent more on the statement: refused, nothing written.
    const QString before = fullSnapshot();
    ReconciliationSave off = s;
    off.statementBalance = eur(1100.01);
    EXPECT_THROW(processing::SaveReconciliation(*ledger, off), processing::Refused);
    EXPECT_EQ(fullSnapshot(), before);

    processing::SaveReconciliation(*ledger, s);
    EXPECT_EQ(mark(deposit), QDate(2024, 3, 31));
    EXPECT_FALSE(mark(cheque).isValid());
    const QList<StatementLine> kept =
        processing::LoadReconciliation(*ledger, kBank, QDate(2024, 3, 31)).statement;
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].label, QStringLiteral("Frais"));
    EXPECT_EQ(kept[1].amount, eur(-110));
    EXPECT_EQ(
        value(QStringLiteral("SELECT MAX(RAPPROCHEMENT_ligne) FROM compta.RAPPROCHEMENTS")).toInt(),
        2);
}

TEST_P(ReconciliationTest, RedoneAtAnEarlierDayKeepsTheLaterMarks) {
    const qint64 x = bankLine(QDate(2024, 2, 10), eur(500));
    const qint64 y = bankLine(QDate(2024, 2, 20), eur(-100));
    const qint64 z = bankLine(QDate(2024, 3, 5), eur(50));
    processing::SaveReconciliation(*ledger, at(QDate(2024, 3, 31), eur(450), {x, y, z}));
    for (qint64 e : {x, y, z}) EXPECT_EQ(mark(e), QDate(2024, 3, 31));

    // At February's end the March marks show as not pointed yet; pointing x alone leaves y's
    // later mark in place.
    ReconciliationSave feb = at(QDate(2024, 2, 29), eur(500), {x});
    ASSERT_EQ(feb.entries.size(), 2);
    processing::SaveReconciliation(*ledger, feb);
    EXPECT_EQ(mark(x), QDate(2024, 2, 29));
    EXPECT_EQ(mark(y), QDate(2024, 3, 31));
    EXPECT_EQ(mark(z), QDate(2024, 3, 31));

    // March again: x is settled earlier and not listed; unpointing z clears its mark of that day.
    ReconciliationSave mar = at(QDate(2024, 3, 31), eur(400), {y});
    ASSERT_EQ(mar.entries.size(), 2);
    processing::SaveReconciliation(*ledger, mar);
    EXPECT_EQ(mark(x), QDate(2024, 2, 29));
    EXPECT_EQ(mark(y), QDate(2024, 3, 31));
    EXPECT_FALSE(mark(z).isValid());
}

TEST_P(ReconciliationTest, TransfersEntriesToPostWithTheBankLinePointed) {
    account(QStringLiteral("627000"), QStringLiteral("Frais bancaires"));
    account(QStringLiteral("768000"), QStringLiteral("Produits financiers"));
    const qint64 deposit = bankLine(QDate(2024, 2, 1), eur(100));
    ReconciliationSave s = at(QDate(2024, 3, 31), Money(), {deposit});
    PostingRow charge{
        QDate(2024, 3, 15), QStringLiteral("627000"), eur(30), Money(), QStringLiteral("REL3"),
        QString(),          QStringLiteral("Frais")};
    PostingRow interest{QDate(2024, 3, 16), QStringLiteral("768000"),  Money(), eur(10), QString(),
                        QString(),          QStringLiteral("Intérêts")};
    PostingRow empty;  // no amount: skipped
    EXPECT_EQ(processing::TransferPostings(*ledger, s, {charge, empty, interest}), 2);
    const QList<Line> posted = lines(QStringLiteral("ECRITURE_date >= ?"), {QDate(2024, 3, 15)});
    ASSERT_EQ(posted.size(), 4);
    const QList<QString> accounts{posted[0].account, posted[1].account, posted[2].account,
                                  posted[3].account};
    EXPECT_EQ(accounts, (QList<QString>{"627000", kBank, kBank, "768000"}));
    EXPECT_EQ(posted[0].amount, eur(30));
    EXPECT_EQ(posted[1].amount, eur(-30));
    EXPECT_EQ(posted[2].amount, eur(10));
    EXPECT_EQ(posted[3].amount, eur(-10));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(posted[i].ligne, i + 1);
        EXPECT_EQ(posted[i].type, QStringLiteral("B"));
        EXPECT_EQ(posted[i].journal, QStringLiteral("BQ"));
        EXPECT_EQ(mark(posted[i].enr).isValid(), posted[i].account == kBank);
    }
    EXPECT_EQ(mark(deposit), QDate(2024, 3, 31));
    expectInvariants();
}

TEST_P(ReconciliationTest, ABlockedTransferSaysWhichRowAndWhy) {
    const PostingRow good{
        QDate(2024, 3, 15),     QStringLiteral("627000"), eur(30), Money(), {}, {},
        QStringLiteral("Frais")};
    struct Case {
        PostingRow row;
        QString says;
    };
    PostingRow early = good, late = good, noAccount = good, noLabel = good;
    early.date = QDate(2023, 12, 31);
    late.date = QDate(2025, 3, 1);  // after the two months of overlap
    noAccount.account = QStringLiteral(" ");
    noLabel.label.clear();
    const QList<Case> cases{
        {early, QStringLiteral("Ligne 2 : le 31/12/2023 est hors de l'exercice")},
        {late, QStringLiteral("Ligne 2 : le 01/03/2025 est hors de l'exercice")},
        {noAccount, QStringLiteral("Ligne 2 : le compte manque.")},
        {noLabel, QStringLiteral("Ligne 2 : le libellé manque.")}};
    const QString before = fullSnapshot();
    ReconciliationSave s = at(QDate(2024, 3, 31), Money(), {});
    for (const Case& c : cases) {
        try {
            processing::TransferPostings(*ledger, s, {good, c.row});
            ADD_FAILURE() << "transferred: " << c.says.toStdString();
        } catch (const processing::Refused& r) {
            EXPECT_TRUE(r.message().startsWith(c.says)) << r.message().toStdString();
        }
        EXPECT_EQ(fullSnapshot(), before);
    }
    db.conn().exec(QStringLiteral("UPDATE compta.COMPTES SET COMPTE_rapprochement_journal = NULL "
                                  "WHERE COMPTE_id = ?"),
                   {kBank});
    EXPECT_TRUE(processing::CheckPostingRows(*ledger, kBank, {good})
                    .contains(QStringLiteral("n'a pas de journal de rapprochement")));
}

QM_ON_EVERY_ENGINE(ReconciliationTest);

}  // namespace
}  // namespace qm::accounting::test
