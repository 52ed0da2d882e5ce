#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "accounting/processing/audit_file.h"
#include "accounting/processing/draft_validation.h"
#include "accounting/processing_fec_checker.h"
#include "accounting/processing_fixture.h"

namespace qm::accounting::test {
namespace {

using processing::AuditFileRequest;

class AuditFileTest : public ProcessingTest {
protected:
    void SetUp() override {
        ProcessingTest::SetUp();
        if (IsSkipped())
            return;
        db.conn().exec(QStringLiteral("UPDATE compta.DOSSIERS SET DOSSIER_siret = ?, "
                                      "DOSSIER_racine_fournisseurs = 408, "
                                      "DOSSIER_racine_clients = 411"),
                       {QStringLiteral("12345678900012")});
    }
    AuditFileRequest legal() const {
        return {QStringLiteral("2024"),
                QDate(2024, 1, 1),
                QDate(2024, 12, 31),
                false,
                true,
                dir.path()};
    }
    FecExpectation expectation(bool legalFile, const QString& where) {
        FecExpectation x;
        x.start = QDate(2024, 1, 1);
        x.end = QDate(2024, 12, 31);
        x.legal = legalFile;
        x.siren = QStringLiteral("123456789");
        const QString cond = QStringLiteral(" FROM compta.ECRITURES WHERE ") + where;
        x.lines = value(QStringLiteral("SELECT COUNT(*)") + cond).toLongLong();
        x.debit = Money::fromRaw(value(QStringLiteral("SELECT COALESCE(SUM(ECRITURE_montant), 0)") +
                                       cond + QStringLiteral(" AND ECRITURE_montant > 0"))
                                     .toLongLong());
        x.credit =
            Money::fromRaw(-value(QStringLiteral("SELECT COALESCE(SUM(ECRITURE_montant), 0)") +
                                  cond + QStringLiteral(" AND ECRITURE_montant < 0"))
                                .toLongLong());
        return x;
    }
    QString run(const AuditFileRequest& r, processing::AuditFileTotals* totals = nullptr) {
        const processing::AuditFilePlan plan = processing::PlanAuditFile(*ledger, r);
        EXPECT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
        EXPECT_TRUE(plan.missing.isEmpty()) << plan.missing.join(u'\n').toStdString();
        const processing::AuditFileTotals t = processing::WriteAuditFile(*ledger, r, plan);
        if (totals)
            *totals = t;
        return plan.path;
    }
    static QString text(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? fromLatin9(f.readAll()) : QString();
    }
    QTemporaryDir dir;
};

TEST_P(AuditFileTest, EveryFileWrittenPassesTheChecker) {
    const QString inYear = QStringLiteral(
        "ECRITURE_type = 'V' AND ECRITURE_date >= '2024-01-01' AND ECRITURE_date <= '2024-12-31'");
    struct Case {
        const char* name;
        std::function<void()> make;
        bool legalFile;
        std::function<AuditFileRequest()> request;
        QString where;  // the ledger's lines the file must hold
        QStringList contains;
    };
    const QList<Case> cases{
        {"legal year: numbered, older unnumbered, texts, third parties",
         [&] {
             const qint64 inv = entry(QDate(2024, 3, 4), QStringLiteral("411DUP"),
                                      QStringLiteral("706000"), eur(120.5));
             const qint64 pay =
                 entry(QDate(2024, 3, 20), QStringLiteral("512000"), QStringLiteral("411DUP"),
                       eur(120.5), QStringLiteral("B"), QStringLiteral("BQ"));
             processing::ValidateDrafts(*ledger,
                                        {QStringLiteral("2024"),
                                         QDate(2024, 1, 1),
                                         QDate(2024, 12, 31),
                                         {{QStringLiteral("VT"), QDate(2024, 3, 1)},
                                          {QStringLiteral("BQ"), QDate(2024, 3, 1)}}},
                                        QDate(2024, 4, 1));
             db.conn().exec(QStringLiteral("UPDATE compta.ECRITURES SET ECRITURE_lettrage = 'A', "
                                           "ECRITURE_lettrage_date = ? WHERE Enr IN (?, ?)"),
                            {QDate(2024, 4, 2), inv, pay + 1});
             // Older validated lines without number nor validation date, dated earlier.
             Row r = at(QDate(2024, 1, 15), QStringLiteral("401ACME"), eur(80));
             r.journal = QStringLiteral("BQ");
             r.piece = QStringLiteral("F\t12");
             r.label = QStringLiteral("Œuvre\r\nd'art 5 €");
             r.type = QStringLiteral("V");
             r.cle = line(r);
             r.account = QStringLiteral("512000");
             r.amount = eur(-80);
             line(r);
             // Dated in the overlap months: not the year's file.
             entry(QDate(2025, 1, 10), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(9),
                   QStringLiteral("V"));
         },
         true,
         [&] { return legal(); },
         inYear,
         {QStringLiteral("\t411000\tClients et comptes rattachés\t411DUP\tDUPONT Jean\t"),
          QStringLiteral("\t408000\tFournisseurs et comptes rattachés\t401ACME\tACME\tF 12\t"),
          QStringLiteral("\tŒuvre  d'art 5 €\t80,00\t0,00\t"),
          QStringLiteral("\t0,00\t120,50\tA\t20240402\t20240401\t\t")}},
        {"legal year with an open period and an account both supplier and customer",
         [&] {
             account(QStringLiteral("467MIX"), QStringLiteral("Mixte"), false, true, true);
             entry(QDate(2024, 6, 1), QStringLiteral("467MIX"), QStringLiteral("706000"), eur(10),
                   QStringLiteral("V"));
         },
         true,
         [&] {
             AuditFileRequest r = legal();
             r.from = r.to = QDate();
             return r;
         },
         inYear,
         {QStringLiteral("\t408000\tFournisseurs et comptes rattachés\t467MIX\tMixte\t")}},
        {"working export of a period with drafts",
         [&] {
             entry(QDate(2024, 5, 2), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(15),
                   QStringLiteral("V"));
             entry(QDate(2024, 5, 3), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(25),
                   QStringLiteral("G"));
             entry(QDate(2024, 7, 3), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(35),
                   QStringLiteral("B"));
         },
         false,
         [&] {
             AuditFileRequest r = legal();
             r.to = QDate(2024, 5, 31);
             r.drafts = true;
             return r;
         },
         QStringLiteral("ECRITURE_date <= '2024-05-31'"),
         {QStringLiteral("\t25,00\t0,00\t")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().exec(QStringLiteral("DELETE FROM compta.ECRITURES"));
        db.conn().exec(QStringLiteral("UPDATE compta.DOSSIERS SET DOSSIER_numero_ecriture = 0"));
        c.make();
        const AuditFileRequest r = c.request();
        processing::AuditFileTotals totals;
        const QString path = run(r, &totals);
        EXPECT_EQ(processing::PlanAuditFile(*ledger, r).legal, c.legalFile);
        const QString where = c.where == inYear
                                  ? c.where
                                  : c.where + QStringLiteral(" AND ECRITURE_exercice = '2024'");
        const FecExpectation x = expectation(c.legalFile, where);
        EXPECT_EQ(checkFec(path, x).join(u'\n'), QString());
        EXPECT_EQ(totals.lines, *x.lines);
        EXPECT_EQ(totals.debit, *x.debit);
        const QString content = text(path);
        for (const QString& part : c.contains)
            EXPECT_TRUE(content.contains(part)) << part.toStdString() << "\n"
                                                << content.toStdString();
        QFile::remove(path);
    }
}

TEST_P(AuditFileTest, LegalRunRefusedWhileDraftsRemain) {
    for (const QString& type : {QStringLiteral("B"), QStringLiteral("G")}) {
        SCOPED_TRACE(type.toStdString());
        db.conn().exec(QStringLiteral("DELETE FROM compta.ECRITURES"));
        entry(QDate(2024, 2, 1), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(10),
              QStringLiteral("V"));
        entry(QDate(2024, 2, 2), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(10), type);
        const processing::AuditFilePlan plan = processing::PlanAuditFile(*ledger, legal());
        EXPECT_TRUE(plan.legal);
        EXPECT_TRUE(plan.refusal.contains(QStringLiteral("validez-les")))
            << plan.refusal.toStdString();
        EXPECT_THROW(processing::WriteAuditFile(*ledger, legal(), plan), processing::Refused);
        EXPECT_FALSE(QFile::exists(plan.path));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE "
                                       "ECRITURE_numero IS NOT NULL"))
                      .toInt(),
                  0);
    }
}

TEST_P(AuditFileTest, LinesLackingZonesAreListedNotDropped) {
    entry(QDate(2024, 2, 1), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(10),
          QStringLiteral("V"));
    entry(QDate(2024, 2, 3), QStringLiteral("471NEW"), QStringLiteral("706000"), eur(4),
          QStringLiteral("V"));
    const processing::AuditFilePlan plan = processing::PlanAuditFile(*ledger, legal());
    ASSERT_EQ(plan.missing.size(), 1);
    EXPECT_TRUE(plan.missing.first().contains(QStringLiteral("compte inconnu ou sans intitulé")));
    // Written when the user accepts a file that will be refused: every line is there.
    processing::WriteAuditFile(*ledger, legal(), plan);
    const QStringList faults = checkFec(plan.path, expectation(true, QStringLiteral("1 = 1")));
    EXPECT_EQ(faults.join(u'\n'), QStringLiteral("line 4: CompteLib empty"));
}

TEST_P(AuditFileTest, FailedWriteLeavesTheTargetAsItWas) {
    entry(QDate(2024, 2, 1), QStringLiteral("411DUP"), QStringLiteral("706000"), eur(10),
          QStringLiteral("V"));
    AuditFileRequest r = legal();
    r.folder = dir.filePath(QStringLiteral("absent"));
    const processing::AuditFilePlan plan = processing::PlanAuditFile(*ledger, r);
    EXPECT_THROW(processing::WriteAuditFile(*ledger, r, plan), processing::Refused);
    EXPECT_FALSE(QFile::exists(plan.path));
    // An existing file is replaced whole.
    QFile old(QDir(dir.path()).filePath(QStringLiteral("123456789FEC20241231.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    const QString path = run(legal());
    EXPECT_EQ(path, old.fileName());
    EXPECT_EQ(checkFec(path, expectation(true, QStringLiteral("1 = 1"))).join(u'\n'), QString());
}

TEST(AuditFileTextTest, ZonesAreLatin9WithoutSeparators) {
    EXPECT_EQ(processing::auditFileText(QStringLiteral("a\tb\r\nc")), QByteArray("a b  c"));
    EXPECT_EQ(processing::auditFileText(QStringLiteral("€Œœé¤")), QByteArray("\xA4\xBC\xBD\xE9?"));
    EXPECT_EQ(processing::auditFileText(QStringLiteral("日")), QByteArray("?"));
    EXPECT_EQ(processing::auditFileAmount(eur(1234.5)), QByteArray("1234,50"));
    EXPECT_EQ(processing::auditFileAmount(Money()), QByteArray("0,00"));
    EXPECT_EQ(processing::auditFileAmount(Money::fromRaw(-12345)), QByteArray("1,23"));
}

QM_ON_EVERY_ENGINE(AuditFileTest);

}  // namespace
}  // namespace qm::accounting::test
