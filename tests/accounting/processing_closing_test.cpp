#include <functional>

#include "accounting/processing/year_closing.h"
#include "accounting/processing_fixture.h"
#include "data/lock_backend.h"
#include "data/locks.h"

namespace qm::accounting::test {
namespace {

using processing::YearClosingRequest;

const QString k2024 = QStringLiteral("2024");
const QString k2025 = QStringLiteral("2025");
const QDate kEnd(2024, 12, 31);
const QDate kStart(2025, 1, 1);

class YearClosingTest : public ProcessingTest {
protected:
    void SetUp() override {
        ProcessingTest::SetUp();
        if (IsSkipped())
            return;
        journal(QStringLiteral("AN"), QStringLiteral("A-nouveaux"));
        account(QStringLiteral("601000"), QStringLiteral("Achats"));
        account(QStringLiteral("101000"), QStringLiteral("Capital"));
        account(QStringLiteral("511200"), QStringLiteral("Chèques à encaisser"));
        account(QStringLiteral("120000"), QStringLiteral("Résultat"));
        exec(
            "UPDATE compta.COMPTES SET COMPTE_rapprochement = 1, COMPTE_lettre = 'Q' WHERE "
            "COMPTE_id = '512000'");
        exec("UPDATE compta.COMPTES SET COMPTE_lettre = 'C' WHERE COMPTE_id = '411DUP'");
        exec("UPDATE compta.JOURNAUX SET JOURNAUX_gestion = 1 WHERE JOURNAUX_id = 'BQ'");
        exec(
            "UPDATE compta.DOSSIERS SET DOSSIER_nom_CE = 'CSE ACME', DOSSIER_siret = "
            "'12345678900012'");
        exec("UPDATE LICENCE SET COMPTA_compte_encaissement_code = '511200'");
        insert(QStringLiteral("TIERS"),
               {{"TIERS_id", value(QStringLiteral("SELECT Enr FROM compta.COMPTES WHERE "
                                                  "COMPTE_id = '411DUP'"))},
                {"TIERS_nom", "DUPONT Jean"}},
               data::Db::Compta);
    }

    void exec(const char* sql, const QVariantList& binds = {}) {
        db.conn().exec(QString::fromUtf8(sql), binds);
    }
    // A validated line of one entry of its own key group.
    qint64 v(const QDate& date, const QString& account, Money amount, const QString& journal = {},
             const QString& letter = {}, qint64 cle = -1) {
        Row r = at(date, account, amount);
        r.type = QStringLiteral("V");
        r.letter = letter;
        r.cle = cle;
        if (!journal.isEmpty())
            r.journal = journal;
        return line(r);
    }
    // A validated two-line entry.
    qint64 ve(const QDate& date, const QString& debit, const QString& credit, Money amount,
              const QString& journal = QStringLiteral("VT")) {
        return entry(date, debit, credit, amount, QStringLiteral("V"), journal);
    }
    void set(qint64 enr, const char* column, const QVariant& value) {
        db.conn().exec(
            QStringLiteral("UPDATE compta.ECRITURES SET %1 = ? WHERE Enr = ?").arg(column),
            {value, enr});
    }

    YearClosingRequest request() {
        YearClosingRequest r = processing::ProposeYearClosing(*ledger, k2024).request;
        r.journal = QStringLiteral("AN");
        return r;
    }

    // Every table the closing may touch, both databases.
    QString everything() {
        QString out = snapshot();
        for (const char* table : {"compta.REMISES", "compta.RAPPROCHEMENTS", "LICENCE"}) {
            data::Query q = db.conn().query(
                QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(table)));
            while (q.next()) {
                for (int i = 0; i < q.columnCount(); ++i) out += q.value(i).toString() + u'|';
                out += u'\n';
            }
        }
        return out;
    }

    qint64 carryKey() {
        return value(QStringLiteral("SELECT MIN(ECRITURE_cle) FROM compta.ECRITURES WHERE "
                                    "ECRITURE_exercice = '2025' AND ECRITURE_journal = 'AN'"))
            .toLongLong();
    }
    QList<Line> carried() { return lines(QStringLiteral("ECRITURE_cle = ?"), {carryKey()}); }
    Money sum(const QString& where, const QVariantList& binds = {}) {
        data::Query q = db.conn().query(
            QStringLiteral("SELECT SUM(ECRITURE_montant) FROM compta.ECRITURES WHERE ") + where,
            binds);
        return q.next() ? q.money(0) : Money();
    }

    // What every closing must give: a balanced carry-forward that gives each balance-sheet
    // account its balance at the end and the result accounts the result; no row twice; the
    // flags copied; the year closed and the next one current.
    void expectClosed(const QMap<QString, Money>& balances) {
        const QList<Line> c = carried();
        Money total;
        QMap<QString, Money> byAccount;
        for (const Line& l : c) {
            total += l.amount;
            byAccount[l.account] += l.amount;
            EXPECT_EQ(l.year, k2025);
            EXPECT_EQ(l.date, kStart);
            EXPECT_EQ(l.type, QStringLiteral("V"));
            EXPECT_NE(l.amount, Money()) << l.account.toStdString();
        }
        EXPECT_EQ(total, Money());
        for (auto it = balances.cbegin(); it != balances.cend(); ++it)
            EXPECT_EQ(byAccount.value(it.key()), it.value()) << it.key().toStdString();
        // Independently of the expectations: each account's carried sum is its balance.
        data::Query q = db.conn().query(
            QStringLiteral(
                "SELECT ECRITURE_compte, SUM(ECRITURE_montant) FROM compta.ECRITURES WHERE "
                "ECRITURE_exercice = '2024' AND ECRITURE_date <= ? AND ECRITURE_compte NOT LIKE "
                "'6%' "
                "AND ECRITURE_compte NOT LIKE '7%' GROUP BY ECRITURE_compte"),
            {kEnd});
        while (q.next())
            if (q.value(0).toString() != QStringLiteral("120000"))
                EXPECT_EQ(byAccount.value(q.value(0).toString()), q.money(1))
                    << q.value(0).toString().toStdString();
        EXPECT_EQ(
            byAccount.value(QStringLiteral("120000")) + byAccount.value(QStringLiteral("129000")),
            sum(QStringLiteral("ECRITURE_exercice = '2024' AND ECRITURE_date <= ? AND "
                               "(ECRITURE_compte LIKE '6%' OR ECRITURE_compte LIKE '7%')"),
                {kEnd}));
        // One number for the whole carry-forward, taken in 2025.
        if (!c.isEmpty()) {
            EXPECT_GT(c.first().numero, 0);
            for (const Line& l : c) EXPECT_EQ(l.numero, c.first().numero);
        }

        for (const char* sql :
             {"SELECT COUNT(*) - COUNT(DISTINCT COMPTE_id) FROM compta.COMPTES WHERE "
              "COMPTE_exercice = '2025'",
              "SELECT COUNT(*) - COUNT(DISTINCT JOURNAUX_id) FROM compta.JOURNAUX WHERE "
              "JOURNAUX_exercice = '2025'",
              "SELECT COUNT(*) - COUNT(DISTINCT TIERS_id) FROM compta.TIERS",
              "SELECT COUNT(*) FROM compta.COMPTES o WHERE o.COMPTE_exercice = '2024' AND NOT "
              "EXISTS (SELECT 1 FROM compta.COMPTES n WHERE n.COMPTE_exercice = '2025' AND "
              "n.COMPTE_id = o.COMPTE_id)",
              "SELECT COUNT(*) FROM compta.JOURNAUX o WHERE o.JOURNAUX_exercice = '2024' AND NOT "
              "EXISTS (SELECT 1 FROM compta.JOURNAUX n WHERE n.JOURNAUX_exercice = '2025' AND "
              "n.JOURNAUX_id = o.JOURNAUX_id)"})
            EXPECT_EQ(value(QString::fromLatin1(sql)).toInt(), 0) << sql;
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM compta.TIERS t JOIN compta.COMPTES c "
                                       "ON c.Enr = t.TIERS_id WHERE c.COMPTE_exercice = '2025' "
                                       "AND c.COMPTE_id = '411DUP' AND t.TIERS_nom = 'DUPONT "
                                       "Jean'"))
                      .toInt(),
                  1);
        EXPECT_EQ(value(QStringLiteral("SELECT COMPTE_rapprochement + 10 * COMPTE_lettrable FROM "
                                       "compta.COMPTES WHERE COMPTE_exercice = '2025' AND "
                                       "COMPTE_id = '512000'"))
                      .toInt(),
                  1);
        EXPECT_EQ(value(QStringLiteral("SELECT COMPTE_lettre FROM compta.COMPTES WHERE "
                                       "COMPTE_exercice = '2025' AND COMPTE_id = '411DUP'"))
                      .toString(),
                  QStringLiteral("C"));
        EXPECT_EQ(value(QStringLiteral("SELECT COMPTE_lettrable FROM compta.COMPTES WHERE "
                                       "COMPTE_exercice = '2025' AND COMPTE_id = '411DUP'"))
                      .toInt(),
                  1);
        EXPECT_EQ(value(QStringLiteral("SELECT JOURNAUX_gestion FROM compta.JOURNAUX WHERE "
                                       "JOURNAUX_exercice = '2025' AND JOURNAUX_id = 'BQ'"))
                      .toInt(),
                  1);
        EXPECT_EQ(value(QStringLiteral("SELECT COMPTE_intitule FROM compta.COMPTES WHERE "
                                       "COMPTE_exercice = '2025' AND COMPTE_id = '120000'"))
                      .toString(),
                  QStringLiteral("RESULTAT de l'EXERCICE (Bénéfice)"));
        EXPECT_EQ(value(QStringLiteral("SELECT DOSSIER_cloture * 100 + DOSSIER_chevauchement FROM "
                                       "compta.DOSSIERS WHERE DOSSIER_exercice = '2024'"))
                      .toInt(),
                  100);
        EXPECT_EQ(value(QStringLiteral("SELECT DOSSIER_exercice_precedent FROM compta.DOSSIERS "
                                       "WHERE DOSSIER_exercice = '2025'"))
                      .toString(),
                  k2024);
        EXPECT_EQ(value(QStringLiteral("SELECT COMPTA_dossier FROM LICENCE")).toString(), k2025);
        // Nothing of 2024 is left after its end.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE "
                                       "ECRITURE_exercice = '2024' AND ECRITURE_date > ?"),
                        {kEnd})
                      .toInt(),
                  0);

        // A second closing is refused and changes nothing.
        const QString before = everything();
        EXPECT_TRUE(processing::CheckYearClosing(*ledger, request()).contains(u"déjà clôturé"));
        EXPECT_THROW(processing::CloseYear(*ledger, request(), QDate(2025, 1, 20)),
                     processing::Refused);
        EXPECT_EQ(everything(), before);
    }
};

TEST_P(YearClosingTest, FixtureYearsCarryTheirBalancesAndOpenItems) {
    struct Case {
        const char* name;
        std::function<void()> make;
        QMap<QString, Money> balances;  // expected carried sums by account
        std::function<void()> more;     // further checks
    };
    const QString c411 = QStringLiteral("411DUP");
    const QString c512 = QStringLiteral("512000");
    const QString c706 = QStringLiteral("706000");
    const QString c601 = QStringLiteral("601000");
    const QString c401 = QStringLiteral("401ACME");
    const QString c101 = QStringLiteral("101000");
    const QString c511 = QStringLiteral("511200");
    const QList<Case> cases = {
        {"profit",
         [&] {
             ve(QDate(2024, 3, 1), c411, c706, eur(1000));
             ve(QDate(2024, 4, 1), c601, c401, eur(300), QStringLiteral("BQ"));
             ve(QDate(2024, 1, 2), c512, c101, eur(50), QStringLiteral("BQ"));
             // A result account whose lines cancel out does not block.
             ve(QDate(2024, 2, 2), QStringLiteral("120000"), QStringLiteral("120000"), eur(9));
         },
         {{QStringLiteral("120000"), eur(-700)},
          {c411, eur(1000)},
          {c401, eur(-300)},
          {c101, eur(-50)},
          {c512, eur(50)}},
         [&] {
             const QList<Line> c = carried();
             ASSERT_FALSE(c.isEmpty());
             EXPECT_EQ(c.first().account, QStringLiteral("120000"));
             EXPECT_EQ(c.first().label, QStringLiteral("BENEFICE de l'EXERCICE"));
             EXPECT_EQ(c.first().piece, QStringLiteral("A-NOUVEAU 2025"));
             // The customer's open invoice is carried in detail, dated label and own piece.
             const QList<Line> open = lines(
                 QStringLiteral("ECRITURE_cle = ? AND ECRITURE_compte = '411DUP'"), {carryKey()});
             ASSERT_EQ(open.size(), 1);
             EXPECT_EQ(open.first().label, QStringLiteral("01/03/24 - Libellé"));
             EXPECT_EQ(open.first().piece, QStringLiteral("P1"));
         }},
        {"loss",
         [&] {
             ve(QDate(2024, 3, 1), c601, c512, eur(900), QStringLiteral("BQ"));
             ve(QDate(2024, 3, 2), c512, c706, eur(200), QStringLiteral("BQ"));
             // The same lines in the other direction: no zero result line.
         },
         {{QStringLiteral("129000"), eur(700)}, {c512, eur(-700)}},
         [&] {
             EXPECT_EQ(lines(QStringLiteral("ECRITURE_cle = ? AND ECRITURE_compte = '129000'"),
                             {carryKey()})
                           .first()
                           .label,
                       QStringLiteral("PERTE de l'EXERCICE"));
         }},
        {"letters continue after the end",
         [&] {
             const qint64 inv = v(QDate(2024, 12, 10), c411, eur(500), {}, QStringLiteral("A"));
             v(QDate(2024, 12, 10), c706, eur(-500), {}, {}, inv);
             const qint64 pay = v(QDate(2025, 1, 15), c512, eur(500), QStringLiteral("BQ"));
             v(QDate(2025, 1, 15), c411, eur(-500), QStringLiteral("BQ"), QStringLiteral("A"), pay);
             // A code closed within the year is not carried.
             const qint64 inv2 = v(QDate(2024, 5, 1), c411, eur(80), {}, QStringLiteral("B"));
             v(QDate(2024, 5, 1), c706, eur(-80), {}, {}, inv2);
             const qint64 pay2 = v(QDate(2024, 6, 1), c512, eur(80), QStringLiteral("BQ"));
             v(QDate(2024, 6, 1), c411, eur(-80), QStringLiteral("BQ"), QStringLiteral("B"), pay2);
             // An empty code counts as none.
             const qint64 e = v(QDate(2024, 7, 1), c411, eur(20), {}, QString());
             set(e, "ECRITURE_lettrage", QString(""));
             v(QDate(2024, 7, 1), c706, eur(-20), {}, {}, e);
         },
         {{c411, eur(520)}, {c512, eur(80)}, {QStringLiteral("120000"), eur(-600)}},
         [&] {
             // The open code is whole in 2025: the carried invoice and the moved payment.
             EXPECT_EQ(sum(QStringLiteral("ECRITURE_exercice = '2025' AND ECRITURE_compte = "
                                          "'411DUP' AND ECRITURE_lettrage = 'A'")),
                       Money());
             EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE "
                                            "ECRITURE_exercice = '2025' AND ECRITURE_lettrage = "
                                            "'B'"))
                           .toInt(),
                       0);
         }},
        {"bank partly reconciled",
         [&] {
             const qint64 in = ve(QDate(2024, 10, 1), c512, c101, eur(1000), QStringLiteral("BQ"));
             set(in, "ECRITURE_rapprochement", QDate(2024, 11, 30));
             const qint64 late =
                 ve(QDate(2024, 12, 20), c601, c512, eur(200), QStringLiteral("BQ"));
             set(late + 1, "ECRITURE_rapprochement", QDate(2025, 1, 10));
             ve(QDate(2024, 12, 22), c601, c512, eur(50), QStringLiteral("BQ"));
             const qint64 rev = ve(QDate(2024, 12, 23), c512, c601, eur(30), QStringLiteral("BQ"));
             set(rev, "ECRITURE_extourne", 1);
             insert(QStringLiteral("RAPPROCHEMENTS"),
                    {{"RAPPROCHEMENT_exercice", k2024},
                     {"RAPPROCHEMENT_compte", c512},
                     {"RAPPROCHEMENT_ligne", 1},
                     {"RAPPROCHEMENT_date", QDate(2024, 12, 28)},
                     {"RAPPROCHEMENT_libelle", "Frais"},
                     {"RAPPROCHEMENT_montant", QVariant::fromValue(eur(12))}},
                    data::Db::Compta);
         },
         {{c512, eur(780)}, {c101, eur(-1000)}, {QStringLiteral("129000"), eur(220)}},
         [&] {
             const QList<Line> bank = lines(
                 QStringLiteral("ECRITURE_cle = ? AND ECRITURE_compte = '512000'"), {carryKey()});
             ASSERT_EQ(bank.size(), 3);
             EXPECT_EQ(bank[0].amount, eur(1030));  // reconciled part, reversal included
             EXPECT_EQ(data::dateFromStorage(value(
                           QStringLiteral("SELECT ECRITURE_rapprochement FROM compta.ECRITURES "
                                          "WHERE Enr = ?"),
                           {bank[0].enr})),
                       kStart);
             EXPECT_EQ(data::dateFromStorage(value(
                           QStringLiteral("SELECT ECRITURE_rapprochement FROM compta.ECRITURES "
                                          "WHERE Enr = ?"),
                           {bank[1].enr})),
                       QDate(2025, 1, 10));
             EXPECT_EQ(bank[2].amount, eur(-50));
             EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM compta.RAPPROCHEMENTS WHERE "
                                            "RAPPROCHEMENT_exercice = '2025' AND "
                                            "RAPPROCHEMENT_libelle = 'Frais'"))
                           .toInt(),
                       1);
         }},
        {"unremitted cheques",
         [&] {
             const qint64 a = ve(QDate(2024, 11, 2), c511, c411, eur(100), QStringLiteral("BQ"));
             const qint64 b = ve(QDate(2024, 11, 3), c511, c411, eur(40), QStringLiteral("BQ"));
             ve(QDate(2024, 11, 4), c511, c411, eur(60), QStringLiteral("BQ"));
             const qint64 r = ve(QDate(2024, 11, 5), c512, c511, eur(100), QStringLiteral("BQ"));
             set(r + 1, "ECRITURE_libelle", QStringLiteral("Remise Chèques n° 1"));
             insert(QStringLiteral("REMISES"),
                    {{"REMISE_id", a},
                     {"REMISE_date", QDate(2024, 11, 5)},
                     {"REMISE_banque", c512},
                     {"REMISE_validation", true}},
                    data::Db::Compta);
             // Even lettrable and reconciled, the receipts account keeps its cheques.
             exec(
                 "UPDATE compta.COMPTES SET COMPTE_lettrable = 1, COMPTE_rapprochement = 1 "
                 "WHERE COMPTE_id = '511200'");
             set(b, "ECRITURE_rapprochement", QDate(2024, 11, 30));
         },
         {{c511, eur(100)}, {c411, eur(-200)}, {c512, eur(100)}},
         [&] {
             const QList<Line> r = lines(
                 QStringLiteral("ECRITURE_cle = ? AND ECRITURE_compte = '511200'"), {carryKey()});
             ASSERT_EQ(r.size(), 4);
             EXPECT_EQ(r[0].amount, eur(100));   // the balance, remitted
             EXPECT_EQ(r[1].amount, eur(-100));  // against it, the cheques waiting, remitted
             EXPECT_EQ(r[2].amount, eur(40));
             EXPECT_EQ(r[3].amount, eur(60));
             auto remitted = [&](qint64 enr) {
                 return value(QStringLiteral("SELECT COUNT(*) FROM compta.REMISES WHERE "
                                             "REMISE_id = ? AND REMISE_validation = 1 AND "
                                             "REMISE_banque = '511200'"),
                              {enr})
                     .toInt();
             };
             EXPECT_EQ(remitted(r[0].enr), 1);
             EXPECT_EQ(remitted(r[1].enr), 1);
             EXPECT_EQ(remitted(r[2].enr) + remitted(r[3].enr), 0);
         }},
        {"account missing from the chart",
         [&] {
             ve(QDate(2024, 6, 1), QStringLiteral("467000"), c512, eur(75), QStringLiteral("BQ"));
             ve(QDate(2024, 6, 2), QStringLiteral("628000"), c512, eur(5), QStringLiteral("BQ"));
         },
         {{QStringLiteral("467000"), eur(75)},
          {c512, eur(-80)},
          {QStringLiteral("129000"), eur(5)}},
         [&] {
             for (const char* year : {"2024", "2025"})
                 EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM compta.COMPTES WHERE "
                                                "COMPTE_exercice = ? AND COMPTE_id IN "
                                                "('467000', '628000')"),
                                 {QString::fromLatin1(year)})
                               .toInt(),
                           2);
         }},
        {"next year already holding postings",
         [&] {
             insert(QStringLiteral("DOSSIERS"),
                    {{"DOSSIER_exercice", k2025},
                     {"DOSSIER_date_debut", kStart},
                     {"DOSSIER_date_fin", QDate(2025, 12, 31)},
                     {"DOSSIER_nom_CE", "CSE NOUVEAU"},
                     {"DOSSIER_transfert", 1},
                     {"DOSSIER_numero_ecriture", 1}},
                    data::Db::Compta);
             insert(QStringLiteral("JOURNAUX"),
                    {{"JOURNAUX_exercice", k2025},
                     {"JOURNAUX_id", "VT"},
                     {"JOURNAUX_libelle", "Ventes 2025"}},
                    data::Db::Compta);
             insert(QStringLiteral("COMPTES"),
                    {{"COMPTE_exercice", k2025},
                     {"COMPTE_id", c706},
                     {"COMPTE_intitule", "Prestations 2025"}},
                    data::Db::Compta);
             insert(QStringLiteral("COMPTES"),
                    {{"COMPTE_exercice", k2025},
                     {"COMPTE_id", QStringLiteral("411NEW")},
                     {"COMPTE_intitule", "Nouveau client"}},
                    data::Db::Compta);
             Row r = at(QDate(2025, 1, 5), QStringLiteral("411NEW"), eur(10));
             r.type = QStringLiteral("V");
             const qint64 first = line(r);
             r.cle = first;
             r.account = c706;
             r.amount = eur(-10);
             line(r);
             exec(
                 "UPDATE compta.ECRITURES SET ECRITURE_exercice = '2025', ECRITURE_numero = 1, "
                 "ECRITURE_ligne = 1 WHERE ECRITURE_cle = ?",
                 {first});
             // An overlap line of the same journal and month.
             const qint64 o = ve(QDate(2025, 1, 20), c411, c706, eur(15));
             exec("UPDATE compta.ECRITURES SET ECRITURE_ligne = 1 WHERE ECRITURE_cle = ?", {o});
             ve(QDate(2024, 9, 1), c512, c101, eur(10), QStringLiteral("BQ"));
         },
         {{c512, eur(10)}, {c101, eur(-10)}},
         [&] {
             EXPECT_EQ(value(QStringLiteral("SELECT DOSSIER_nom_CE || '/' || DOSSIER_siret FROM "
                                            "compta.DOSSIERS WHERE DOSSIER_exercice = '2025'"))
                           .toString(),
                       QStringLiteral("CSE NOUVEAU/12345678900012"));
             EXPECT_EQ(value(QStringLiteral("SELECT JOURNAUX_libelle FROM compta.JOURNAUX WHERE "
                                            "JOURNAUX_exercice = '2025' AND JOURNAUX_id = 'VT'"))
                           .toString(),
                       QStringLiteral("Ventes 2025"));
             // The posting keeps its number; the carry-forward and the moved entry follow.
             const QList<Line> posted = lines(QStringLiteral("ECRITURE_exercice = '2025' AND "
                                                             "ECRITURE_date = ?"),
                                              {QDate(2025, 1, 5)});
             ASSERT_EQ(posted.size(), 2);
             EXPECT_EQ(posted[0].numero, 1);
             EXPECT_EQ(carried().first().numero, 2);
             const QList<Line> moved =
                 lines(QStringLiteral("ECRITURE_date = ?"), {QDate(2025, 1, 20)});
             ASSERT_EQ(moved.size(), 2);
             EXPECT_EQ(moved[0].numero, 3);
             EXPECT_EQ(moved[0].ligne, 2);  // after the month's line 1 of VT in 2025
         }},
        {"an overlap line",
         [&] {
             const qint64 o = ve(QDate(2025, 1, 1), c411, c706, eur(15));
             set(o, "ECRITURE_lettrage", QStringLiteral("K"));
             set(o, "ECRITURE_rapprochement", QDate(2025, 1, 3));
             const qint64 k = v(QDate(2025, 1, 2), c411, eur(-15), {}, QStringLiteral("K"));
             v(QDate(2025, 1, 2), c706, eur(15), {}, {}, k);
             ve(QDate(2024, 12, 31), c411, c706, eur(7));
             // A draft of the overlap moves as it is.
             entry(QDate(2025, 2, 1), c411, c706, eur(3));
         },
         {{c411, eur(7)}, {QStringLiteral("120000"), eur(-7)}},
         [&] {
             const QList<Line> moved =
                 lines(QStringLiteral("ECRITURE_date = ? AND ECRITURE_journal = 'VT'"), {kStart});
             ASSERT_EQ(moved.size(), 2);
             EXPECT_EQ(moved[0].year, k2025);
             EXPECT_EQ(moved[0].journal, QStringLiteral("VT"));
             EXPECT_EQ(value(QStringLiteral("SELECT ECRITURE_lettrage FROM compta.ECRITURES "
                                            "WHERE Enr = ?"),
                             {moved[0].enr})
                           .toString(),
                       QStringLiteral("K"));
             EXPECT_GT(moved[0].numero, carried().first().numero);
             EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE "
                                            "ECRITURE_exercice = '2025' AND ECRITURE_type = 'B' "
                                            "AND ECRITURE_numero IS NULL"))
                           .toInt(),
                       2);
             EXPECT_EQ(lines(QStringLiteral("ECRITURE_date = ?"), {kEnd}).first().year, k2024);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sql :
             {"DELETE FROM compta.ECRITURES", "DELETE FROM compta.REMISES",
              "DELETE FROM compta.RAPPROCHEMENTS",
              "DELETE FROM compta.TIERS WHERE TIERS_id IN (SELECT Enr FROM compta.COMPTES WHERE "
              "COMPTE_exercice = '2025')",
              "DELETE FROM compta.COMPTES WHERE COMPTE_exercice = '2025' OR COMPTE_id IN "
              "('467000', '628000', '129000')",
              "DELETE FROM compta.JOURNAUX WHERE JOURNAUX_exercice = '2025'",
              "DELETE FROM compta.DOSSIERS WHERE DOSSIER_exercice = '2025'",
              "UPDATE compta.DOSSIERS SET DOSSIER_cloture = 0, DOSSIER_chevauchement = 2",
              "UPDATE compta.COMPTES SET COMPTE_lettrable = 0, COMPTE_rapprochement = 0 WHERE "
              "COMPTE_id = '511200'",
              "UPDATE LICENCE SET COMPTA_dossier = '2024'"})
            exec(sql);
        c.make();
        const YearClosingRequest r = request();
        ASSERT_EQ(processing::CheckYearClosing(*ledger, r), QString());
        processing::CloseYear(*ledger, r, QDate(2025, 1, 20));
        c.more();
        expectClosed(c.balances);
    }
}

TEST_P(YearClosingTest, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(YearClosingRequest&)> make;
        const char* message;
    };
    const QString c411 = QStringLiteral("411DUP");
    const QString c706 = QStringLiteral("706000");
    std::unique_ptr<data::LockBackend> other;
    const QList<Case> cases = {
        {"no journal", [](YearClosingRequest& r) { r.journal.clear(); },
         "Le journal est obligatoire !"},
        {"unknown journal", [](YearClosingRequest& r) { r.journal = QStringLiteral("ZZ"); },
         "Le journal ZZ n'existe pas"},
        {"no next code", [](YearClosingRequest& r) { r.nextYear = QStringLiteral(" "); },
         "Le code du nouvel exercice est obligatoire"},
        {"same code", [](YearClosingRequest& r) { r.nextYear = k2024; }, "un autre code"},
        {"invalid dates", [](YearClosingRequest& r) { r.nextEnd = QDate(2024, 12, 1); },
         "ne sont pas valides"},
        {"starting before the end",
         [](YearClosingRequest& r) { r.nextStart = QDate(2024, 12, 31); },
         "doit commencer après le 31/12/2024"},
        {"overlapping another year",
         [this](YearClosingRequest&) {
             addYear(QStringLiteral("2026"), QDate(2025, 12, 1), QDate(2026, 11, 30));
         },
         "chevauchent l'exercice 2026"},
        {"bad overlap", [](YearClosingRequest& r) { r.nextOverlap = QStringLiteral("deux"); },
         "nombre de mois"},
        {"draft on the last day",
         [&](YearClosingRequest&) { entry(kEnd, c411, c706, eur(5), QStringLiteral("G")); },
         "Le Journal VT n'est pas validé"},
        {"result account",
         [&](YearClosingRequest&) {
             ve(QDate(2024, 5, 5), QStringLiteral("120000"), c706, eur(1500));
         },
         "Le Compte 120000 est débiteur de 1"},
        {"lettering per code",
         [&](YearClosingRequest&) {
             // Balanced in total, not code by code.
             v(QDate(2024, 5, 1), c411, eur(10), {}, QStringLiteral("A"));
             v(QDate(2024, 5, 1), c411, eur(-10), {}, QStringLiteral("B"));
         },
         "Le lettrage A du compte 411DUP est débiteur de 10,00"},
        {"carry-forward already there",
         [&](YearClosingRequest&) {
             Row r = at(kStart, QStringLiteral("512000"), eur(1));
             r.journal = QStringLiteral("AN");
             r.piece = QStringLiteral("A-NOUVEAU 2025");
             const qint64 enr = line(r);
             set(enr, "ECRITURE_exercice", k2025);
         },
         "contient déjà des à-nouveaux"},
        {"closed year",
         [&](YearClosingRequest&) {
             exec(
                 "UPDATE compta.DOSSIERS SET "
                 "DOSSIER_cloture = 1");
         },
         "L'exercice 2024 est déjà clôturé !"},
        {"lettering module open elsewhere",
         [&](YearClosingRequest&) {
             other = data::createLockBackend(db.conn());
             ASSERT_EQ(other
                           ->tryAcquire(data::moduleLockKey(QStringLiteral("Lettrage des "
                                                                           "Ecritures")))
                           .status,
                       data::LockStatus::Acquired);
         },
         "Le module 'Lettrage des Ecritures' est en cours d'utilisation"},
    };
    ve(QDate(2024, 3, 1), c411, c706, eur(100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YearClosingRequest r = request();
        c.make(r);
        EXPECT_TRUE(processing::CheckYearClosing(*ledger, r).contains(QString::fromUtf8(c.message)))
            << processing::CheckYearClosing(*ledger, r).toStdString();
        const QString before = everything();
        try {
            processing::CloseYear(*ledger, r, QDate(2025, 1, 20));
            ADD_FAILURE() << "closed";
        } catch (const processing::Refused& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
        }
        EXPECT_EQ(everything(), before);
        // Back to a year that can close.
        for (const char* sql :
             {"DELETE FROM compta.ECRITURES WHERE ECRITURE_date <> '2024-03-01' OR "
              "ECRITURE_exercice <> '2024' OR ECRITURE_compte = '120000'",
              "DELETE FROM compta.DOSSIERS WHERE DOSSIER_exercice <> '2024'",
              "UPDATE compta.DOSSIERS SET DOSSIER_cloture = 0"})
            exec(sql);
    }
}

TEST_P(YearClosingTest, AnUnbalancedLedgerRollsTheRunBack) {
    // An old validated entry that does not balance: the carry-forward cannot balance either.
    v(QDate(2024, 3, 1), QStringLiteral("411DUP"), eur(10));
    const QString before = everything();
    const YearClosingRequest r = request();
    ASSERT_EQ(processing::CheckYearClosing(*ledger, r), QString());
    try {
        processing::CloseYear(*ledger, r, QDate(2025, 1, 20));
        ADD_FAILURE() << "closed";
    } catch (const processing::Refused& e) {
        EXPECT_TRUE(e.message().startsWith(u"La clôture est annulée")) << e.message().toStdString();
    }
    EXPECT_EQ(everything(), before);
}

TEST_P(YearClosingTest, ProposalFollowsTheYear) {
    exec(
        "UPDATE compta.DOSSIERS SET DOSSIER_date_debut = '2019-03-01', DOSSIER_date_fin = "
        "'2020-02-29', DOSSIER_chevauchement = 3, DOSSIER_exercice = '2019-20'");
    processing::YearClosingProposal p =
        processing::ProposeYearClosing(*ledger, QStringLiteral("2019-20"));
    ASSERT_TRUE(p.found);
    EXPECT_TRUE(p.request.nextYear.isEmpty());
    EXPECT_EQ(p.request.nextStart, QDate(2020, 3, 1));
    EXPECT_EQ(p.request.nextEnd, QDate(2021, 2, 28));
    EXPECT_EQ(p.request.nextOverlap, QStringLiteral("3"));
    EXPECT_EQ(p.request.journal, QStringLiteral("AN"));
    EXPECT_EQ(p.request.identity.value(QStringLiteral("DOSSIER_nom_CE")),
              QStringLiteral("CSE ACME"));
    EXPECT_EQ(processing::ProposeYearClosing(*ledger, k2024).request.nextYear,
              QString());  // no such year left
    setOptions(true, true, true);
    exec("UPDATE compta.DOSSIERS SET DOSSIER_exercice = '2024'");
    EXPECT_EQ(processing::ProposeYearClosing(*ledger, k2024).request.journal, QStringLiteral("BQ"));
    EXPECT_EQ(processing::ProposeYearClosing(*ledger, k2024).request.nextYear,
              QStringLiteral("2025"));
}

QM_ON_EVERY_ENGINE(YearClosingTest);

}  // namespace
}  // namespace qm::accounting::test
