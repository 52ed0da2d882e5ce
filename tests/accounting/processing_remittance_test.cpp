#include "accounting/processing/remittance.h"
#include "accounting/processing_fixture.h"

namespace qm::accounting::test {
namespace {

using processing::Cheque;
using processing::RemittanceConsent;
using processing::RemittanceKey;
using processing::RemittanceRequest;

const QDate kDay(2024, 3, 20);

class RemittanceTest : public ProcessingTest {
protected:
    void SetUp() override {
        ProcessingTest::SetUp();
        if (IsSkipped())
            return;
        db.conn().exec(
            QStringLiteral("UPDATE LICENCE SET COMPTA_compte_encaissement_code = "
                           "'511200', COMPTA_compte_encaissement_libelle = 'Chèques à "
                           "encaisser'"));
        db.conn().exec(QStringLiteral(
            "UPDATE compta.COMPTES SET COMPTE_banque_journal = 'BQ', COMPTE_banque_defaut = 1, "
            "COMPTE_banque_nom = 'Banque du Rhône', COMPTE_banque_rib = 'FR76 1234' WHERE "
            "COMPTE_id = '512000'"));
        // The bank journal already holds line 7 in March: the remittance follows it.
        Row r = at(QDate(2024, 3, 2), QStringLiteral("627000"), eur(1));
        r.journal = QStringLiteral("BQ");
        const qint64 fee = line(r);
        r.account = QStringLiteral("512000");
        r.amount = eur(-1);
        r.cle = fee;
        line(r);
        db.conn().exec(QStringLiteral("UPDATE compta.ECRITURES SET ECRITURE_ligne = Enr - ? + 6 "
                                      "WHERE ECRITURE_cle = ?"),
                       {fee, fee});
        a = cheque(QDate(2024, 3, 1), eur(100), QStringLiteral("MARTIN Paul - Voyage"),
                   QStringLiteral("1001"));
        b = cheque(QDate(2024, 3, 5), eur(50), QStringLiteral("DURAND Anne - Spectacle"),
                   QStringLiteral("1002"));
        c = cheque(QDate(2024, 3, 10), eur(25), QStringLiteral("PETIT Luc"),
                   QStringLiteral("1003"));
    }

    // A cheque received: its line on the receipts account and the member's counter line.
    qint64 cheque(const QDate& date, Money amount, const QString& label, const QString& piece) {
        Row r = at(date, QStringLiteral("511200"), amount);
        r.label = label;
        r.piece = piece;
        r.type = QStringLiteral("V");
        const qint64 enr = line(r);
        r.cle = enr;
        r.account = QStringLiteral("411DUP");
        r.amount = -amount;
        line(r);
        db.conn().exec(QStringLiteral("UPDATE compta.ECRITURES SET ECRITURE_ligne = Enr WHERE "
                                      "ECRITURE_cle = ?"),
                       {enr});
        return enr;
    }

    RemittanceRequest request(QList<qint64> ticked, QList<qint64> unticked = {},
                              const QString& label = QStringLiteral("  REM1 ")) {
        return {{kDay, QStringLiteral("512000"), 1}, label, ticked, unticked};
    }

    QList<Line> bankJournal() {
        return lines(QStringLiteral("ECRITURE_journal = 'BQ' AND ECRITURE_date = ?"), {kDay});
    }

    struct Remit {
        qint64 id, bankLine, clearingLine;
        QString label;
    };
    QList<Remit> remits() {
        data::Query q = db.conn().query(QStringLiteral(
            "SELECT REMISE_id, REMISE_ecriture1, REMISE_ecriture2, REMISE_libelle FROM "
            "compta.REMISES ORDER BY REMISE_id"));
        QList<Remit> out;
        while (q.next())
            out << Remit{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                         q.value(3).toString()};
        return out;
    }

    QString fullSnapshot() {
        QString out = snapshot();
        data::Query q = db.conn().query(QStringLiteral("SELECT * FROM compta.REMISES ORDER BY 1"));
        while (q.next())
            for (int i = 0; i < q.columnCount(); ++i) out += q.value(i).toString() + u'|';
        return out;
    }

    qint64 a = 0, b = 0, c = 0;
};

TEST_P(RemittanceTest, ValidatesThenChangesByReversalsUntilReconciled) {
    processing::ChequeList list = processing::LoadCheques(*ledger, {kDay, "512000", 1});
    ASSERT_EQ(list.cheques.size(), 3);
    EXPECT_EQ(list.cheques[0].enr, c);  // latest first
    EXPECT_FALSE(list.validated);

    // A new remittance of 100, 50 and 25.
    ASSERT_FALSE(processing::CheckRemittance(*ledger, request({a, b, c})).modifies);
    auto done = processing::ValidateRemittance(*ledger, request({a, b, c}), {});
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->total, eur(175));
    QList<Line> posted = bankJournal();
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0].account, QStringLiteral("512000"));
    EXPECT_EQ(posted[0].amount, eur(175));
    EXPECT_EQ(posted[1].account, QStringLiteral("511200"));
    EXPECT_EQ(posted[1].amount, eur(-175));
    for (const Line& l : posted) {
        EXPECT_EQ(l.type, QStringLiteral("V"));
        EXPECT_EQ(l.piece, QStringLiteral("REM1"));
        EXPECT_EQ(l.label, QStringLiteral("Remise Chèques REM1"));
        EXPECT_EQ(l.cle, posted[0].enr);
        EXPECT_GT(l.numero, 0);
    }
    EXPECT_EQ(posted[0].ligne, 8);
    EXPECT_EQ(posted[1].ligne, 9);
    QList<Remit> rows = remits();
    ASSERT_EQ(rows.size(), 3);
    for (const Remit& r : rows) {
        EXPECT_EQ(r.bankLine, posted[0].enr);
        EXPECT_EQ(r.clearingLine, posted[1].enr);
        EXPECT_EQ(r.label, QStringLiteral("  REM1 "));  // kept as typed
    }

    // Shown again: its cheques ticked, its label back.
    list = processing::LoadCheques(*ledger, {kDay, "512000", 1});
    ASSERT_EQ(list.cheques.size(), 3);
    for (const Cheque& ch : list.cheques) EXPECT_TRUE(ch.ticked && !ch.frozen);
    EXPECT_EQ(list.label, QStringLiteral("  REM1 "));

    // Changed without the 50: asked first; refused without the answer.
    const QString before = fullSnapshot();
    ASSERT_TRUE(processing::CheckRemittance(*ledger, request({a, c}, {b})).modifies);
    EXPECT_THROW(processing::ValidateRemittance(*ledger, request({a, c}, {b}), {}),
                 processing::Refused);
    EXPECT_EQ(fullSnapshot(), before);
    RemittanceConsent yes;
    yes.modification = true;
    done = processing::ValidateRemittance(*ledger, request({a, c}, {b}), yes);
    ASSERT_TRUE(done.has_value() && done->reversed);
    posted = bankJournal();
    ASSERT_EQ(posted.size(), 6);
    EXPECT_EQ(posted[2].account, QStringLiteral("511200"));
    EXPECT_EQ(posted[2].amount, eur(175));
    EXPECT_EQ(posted[2].label, QStringLiteral("Ext. Remise Chèques REM1"));
    EXPECT_EQ(posted[3].account, QStringLiteral("512000"));
    EXPECT_EQ(posted[3].amount, eur(-175));
    EXPECT_EQ(posted[4].amount, eur(125));
    EXPECT_EQ(posted[5].amount, eur(-125));
    for (int i = 2; i < 6; ++i) EXPECT_EQ(posted[i].ligne, 8 + i);
    rows = remits();
    ASSERT_EQ(rows.size(), 2);
    for (const Remit& r : rows) EXPECT_EQ(r.bankLine, posted[4].enr);
    expectInvariants();

    // The reversal on the receipts account is no cheque: only the 50 waits at a later day.
    list = processing::LoadCheques(*ledger, {QDate(2024, 3, 25), "512000", 2});
    ASSERT_EQ(list.cheques.size(), 1);
    EXPECT_EQ(list.cheques[0].enr, b);

    // Once its bank line is reconciled, the remittance cannot change.
    db.conn().exec(
        QStringLiteral("UPDATE compta.ECRITURES SET ECRITURE_rapprochement = ? WHERE Enr = ?"),
        {QDate(2024, 3, 31), posted[4].enr});
    const processing::RemittanceCheck refused =
        processing::CheckRemittance(*ledger, request({a}, {c}));
    EXPECT_TRUE(refused.refusal.contains(QStringLiteral("pointée lors du rapprochement")));
    EXPECT_TRUE(refused.refusal.contains(QStringLiteral("31/03/2024")));
    const QString reconciled = fullSnapshot();
    EXPECT_THROW(processing::ValidateRemittance(*ledger, request({a}, {c}), yes),
                 processing::Refused);
    EXPECT_EQ(fullSnapshot(), reconciled);
}

TEST_P(RemittanceTest, ListsOnlyTheChequesOfTheDayAndFreezesLaterRemittances) {
    // Remitted on the 25th: at the 20th it shows frozen; another number of the 20th hides it.
    processing::ValidateRemittance(
        *ledger, {{QDate(2024, 3, 25), QStringLiteral("512000"), 1}, QStringLiteral("R"), {a}, {}},
        {});
    processing::ValidateRemittance(*ledger, request({b}, {}, QStringLiteral("R2")), {});
    // Never cheques: a negative line, a reversal, a later line, a carried-forward label.
    cheque(QDate(2024, 3, 3), eur(-10), QStringLiteral("Remboursement"), QStringLiteral("9"));
    const qint64 reversal =
        cheque(QDate(2024, 3, 3), eur(10), QStringLiteral("Annulé"), QStringLiteral("9"));
    db.conn().exec(
        QStringLiteral("UPDATE compta.ECRITURES SET ECRITURE_extourne = 1 WHERE Enr = ?"),
        {reversal});
    cheque(QDate(2024, 3, 21), eur(10), QStringLiteral("Trop tard"), QStringLiteral("9"));
    cheque(QDate(2024, 1, 1), eur(10), QStringLiteral("15/01/23 - Report"), QStringLiteral("9"));
    const qint64 oddDate = cheque(QDate(2024, 1, 1), eur(10), QStringLiteral("15/13/23 - Report"),
                                  QStringLiteral("9"));

    const processing::ChequeList list =
        processing::LoadCheques(*ledger, {kDay, QStringLiteral("512000"), 2});
    QMap<qint64, Cheque> byEnr;
    for (const Cheque& ch : list.cheques) byEnr.insert(ch.enr, ch);
    EXPECT_EQ(byEnr.keys(), (QList<qint64>{a, c, oddDate}));
    EXPECT_TRUE(byEnr[a].ticked && byEnr[a].frozen);
    EXPECT_FALSE(byEnr[c].ticked);

    // A frozen cheque cannot be remitted again, whatever the caller ticks.
    const processing::RemittanceCheck check = processing::CheckRemittance(*ledger, request({a}));
    EXPECT_TRUE(check.refusal.contains(QStringLiteral("appartient à la remise")));
    EXPECT_THROW(processing::ValidateRemittance(*ledger, request({a}), {}), processing::Refused);
}

TEST_P(RemittanceTest, ChecksTheYearAndTheBankBeforeAnything) {
    addYear(QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    addYear(QStringLiteral("2026"), QDate(2026, 1, 1), QDate(2026, 12, 31));
    db.conn().exec(
        QStringLiteral("UPDATE compta.DOSSIERS SET DOSSIER_exercice_precedent = '2024' "
                       "WHERE DOSSIER_exercice = '2025'"));
    db.conn().exec(
        QStringLiteral("UPDATE compta.DOSSIERS SET DOSSIER_exercice_precedent = '2025' "
                       "WHERE DOSSIER_exercice = '2026'"));
    insert(QStringLiteral("COMPTES"),
           {{"COMPTE_exercice", "2025"},
            {"COMPTE_id", "512000"},
            {"COMPTE_intitule", "Banque"},
            {"COMPTE_banque_journal", "BQ"}},
           data::Db::Compta);
    auto at = [&](const QDate& d, const QString& bank = QStringLiteral("512000")) {
        return processing::CheckRemittance(*ledger, {{d, bank, 1}, QString(), {a}, {}});
    };
    EXPECT_TRUE(at(QDate(2023, 6, 1)).refusal.contains(QStringLiteral("n'est pas retrouvé")));
    EXPECT_TRUE(at(QDate(2026, 6, 1)).refusal.contains(QStringLiteral("2026 ne peut être imputé")));
    const processing::RemittanceCheck next = at(QDate(2025, 3, 1));
    EXPECT_TRUE(next.refusal.isEmpty());
    EXPECT_EQ(next.nextYear, QStringLiteral("2025"));
    EXPECT_TRUE(at(kDay, QString()).silent);
    db.conn().exec(
        QStringLiteral("UPDATE compta.COMPTES SET COMPTE_banque_journal = NULL WHERE "
                       "COMPTE_exercice = '2024' AND COMPTE_id = '512000'"));
    EXPECT_TRUE(at(kDay).silent);

    // Into the following year only once confirmed; the bank line goes to 2025.
    const QString before = snapshot();
    const RemittanceRequest r{{QDate(2025, 1, 10), QStringLiteral("512000"), 1}, "R", {a}, {}};
    EXPECT_THROW(processing::ValidateRemittance(*ledger, r, {}), processing::Refused);
    EXPECT_EQ(snapshot(), before);
    RemittanceConsent yes;
    yes.nextYear = true;
    ASSERT_TRUE(processing::ValidateRemittance(*ledger, r, yes).has_value());
    const QList<Line> posted = lines(QStringLiteral("ECRITURE_exercice = '2025'"));
    ASSERT_EQ(posted.size(), 2);
    // The receipts account was missing from 2025's chart: made with its title.
    EXPECT_EQ(value(QStringLiteral("SELECT COMPTE_intitule FROM compta.COMPTES WHERE "
                                   "COMPTE_exercice = '2025' AND COMPTE_id = '511200'"))
                  .toString(),
              QStringLiteral("Chèques à encaisser"));
}

TEST_P(RemittanceTest, NothingTickedWritesNothing) {
    const QString before = snapshot();
    auto done = processing::ValidateRemittance(*ledger, request({}, {a, b, c}), {});
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(done->total.isZero());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(remits().isEmpty());
}

QM_ON_EVERY_ENGINE(RemittanceTest);

TEST(RemittanceLetterTest, ListsTheTickedChequesWithCountAndTotal) {
    processing::RemittanceLetter letter;
    letter.number = 3;
    letter.rib = QStringLiteral("FR76 1234");
    auto ch = [](Money amount, const QString& label, bool ticked, bool frozen = false) {
        Cheque c;
        c.amount = amount;
        c.label = label;
        c.piece = QStringLiteral("N") + label.left(3);
        c.ticked = ticked;
        c.frozen = frozen;
        return c;
    };
    letter.cheques = {ch(eur(100), QStringLiteral("MARTIN Paul - Voyage"), true),
                      ch(eur(50), QStringLiteral(" DURAND Anne  - Spectacle"), true),
                      ch(eur(25), QStringLiteral("PETIT Luc"), true),
                      ch(eur(7), QStringLiteral("GEL"), true, true),
                      ch(eur(9), QStringLiteral("NON"), false)};
    const output::Document doc = processing::RemittanceLetterDocument(letter);
    QStringList texts;
    const output::Table* table = nullptr;
    for (const output::Block& b : doc.blocks) {
        if (const auto* p = std::get_if<output::Paragraph>(&b))
            texts << p->text;
        if (const auto* t = std::get_if<output::Table>(&b))
            table = t;
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Remise n° 3")));  // no label, no " - "
    EXPECT_TRUE(texts.join(u' ').contains(QStringLiteral("bien vouloir trouver ci-joint")));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows.size(), 4u);
    QStringList issuers;
    for (int i = 0; i < 3; ++i) issuers << table->rows[size_t(i)].cells[1].text;
    EXPECT_EQ(issuers, (QStringList{QStringLiteral("MARTIN Paul"), QStringLiteral("DURAND Anne"),
                                    QStringLiteral("PETIT Luc")}));
    EXPECT_EQ(table->rows[3].cells[1].text, QStringLiteral("3"));
    EXPECT_EQ(table->rows[3].cells[3].text, eur(175).toString());
}

}  // namespace
}  // namespace qm::accounting::test
