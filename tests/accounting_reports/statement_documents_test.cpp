#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "accounting/reports/statement_documents.h"
#include "accounting/reports_fixture.h"
#include "accounting_reports/report_readers.h"

namespace qm::accounting::reports::test {
namespace {

// The printed line that begins with `label` (trimmed), empty when none.
QString lineOf(const QString& page, const QString& label) {
    for (const QString& l : page.split(QLatin1Char('\n')))
        if (l.trimmed().startsWith(label))
            return l.trimmed();
    return {};
}

// The printed row whose text begins with `label`: its line with the lines around it, where the
// amounts of a wrapped label stand; empty when none.
QString rowOf(const QString& page, const QString& label) {
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed().startsWith(label))
            return QStringList{lines.value(i - 1), lines[i], lines.value(i + 1)}.join(
                QLatin1Char('\n'));
    return {};
}

// A book with an account of each statement that no line takes (580000, 797000) and a previous
// year.
class StatementDocumentsTest : public ReportBookTest {
protected:
    void SetUp() override {
        ReportBookTest::SetUp();
        if (IsSkipped())
            return;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "painting needs a QGuiApplication";
        for (const char* id : {"101000", "205000", "280500", "512000", "580000", "606100", "681100",
                               "706000", "797000"})
            account(id, QStringLiteral("Compte %1").arg(id));
        for (const char* id : {"101000", "205000"}) account(id, id, General, "2023");
        entry("205000", "101000", 1000);
        entry("681100", "280500", 300);
        entry("606100", "512000", 150);
        entry("512000", "706000", 1000);
        entry("512000", "797000", 20);
        entry("580000", "512000", 30);
        entry("205000", "101000", 500, {.date = QDate(2023, 3, 1), .year = "2023"});
        frame.period = QStringLiteral("du 01/01/2024 au 31/12/2024");
        frame.types = QStringLiteral("Toutes les écritures");
        frame.footer = QStringLiteral("CSE Exemple");
        frame.printedAt = QDateTime(QDate(2024, 12, 31), QTime(9, 0));
    }
    QString path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }

    ReportFrameInfo frame;
    QTemporaryDir dir;
};

// Assets on page 1, liabilities on page 2 with the accounts left out and the checks; the
// previous year's column filled.
TEST_P(StatementDocumentsTest, BalanceSheetPrintsBothSidesUnplacedAccountsAndChecks) {
    if (IsSkipped())
        return;
    const BalanceSheet sheet = buildBalanceSheet(conn(), folder, {});
    const QStringList pages =
        printedPages(printBalanceSheet(sheet, folder.year, frame), path("bilan.pdf"));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("BILAN - ACTIF")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Exercice 2024 en Euro")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1 / %1").arg(pages.size())));
    EXPECT_TRUE(pages[0].contains(frame.period));
    // Gross 1 000, amortisation 300, net 700, previous year 500.
    const QString research = rowOf(pages[0], QStringLiteral("Concessions"));
    EXPECT_TRUE(
        research.contains(QStringLiteral("1 000")) && research.contains(QStringLiteral("300")) &&
        research.contains(QStringLiteral("700")) && research.contains(QStringLiteral("500")))
        << research.toStdString();
    // Net assets: 700 + bank 840 = 1 540; liabilities: capital 1 000 + result 570.
    EXPECT_TRUE(rowOf(pages[0], QStringLiteral("TOTAL GENERAL")).contains(QStringLiteral("1 540")));
    const QString rest = pages.mid(1).join(QString());
    EXPECT_TRUE(pages[1].contains(QStringLiteral("BILAN - PASSIF")));
    EXPECT_TRUE(
        rowOf(rest, QStringLiteral("RESULTAT DE L'EXERCICE")).contains(QStringLiteral("570")));
    EXPECT_TRUE(rowOf(rest, QStringLiteral("TOTAL GENERAL")).contains(QStringLiteral("1 570")));
    EXPECT_TRUE(rest.contains(unplacedAccountsHeading()));
    EXPECT_TRUE(rowOf(rest, QStringLiteral("580000")).contains(QStringLiteral("30,00 Db")));
    EXPECT_TRUE(rowOf(rest, QStringLiteral("Total actif = Total passif"))
                    .contains(QStringLiteral("Écart : -30,00")));
    EXPECT_TRUE(
        rowOf(rest, QStringLiteral("Résultat de l'exercice")).contains(QStringLiteral("Vérifié")));
}

TEST_P(StatementDocumentsTest, IncomeStatementPrintsResultAndLeftOutAccount) {
    if (IsSkipped())
        return;
    const IncomeStatement s = buildIncomeStatement(conn(), folder, {});
    const QStringList pages =
        printedPages(printIncomeStatement(s, folder.year, frame), path("resultat.pdf"));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Compte de Résultat")));
    EXPECT_TRUE(rowOf(pages[0], QStringLiteral("Autres achats")).contains(QStringLiteral("150")));
    const QString rest = pages.mid(1).join(QString());
    EXPECT_TRUE(rowOf(rest, QStringLiteral("5 - BENEFICE")).contains(QStringLiteral("550")));
    EXPECT_TRUE(rowOf(rest, QStringLiteral("797000")).contains(QStringLiteral("20,00 Cr")));
    // Σ7 − Σ6 takes the 797 the statement leaves out: 570 against 550.
    EXPECT_TRUE(rowOf(rest, QStringLiteral("Bénéfice ou perte = Σ"))
                    .contains(QStringLiteral("Écart : -20,00")));
}

// Class rows carry the sums of their accounts, "Totaux" balances, and the previous year's
// column is headed with its code.
TEST_P(StatementDocumentsTest, TrialBalancePrintsClassTotalsAndPreviousYear) {
    if (IsSkipped())
        return;
    const auto lines =
        buildTrialBalance(conn(), folder, {.kind = AccountKind::General, .withPrevious = true});
    const TrialBalanceGrid grid = trialBalanceGrid(lines, AccountKind::General, true);
    const output::ReportDocument report =
        printTrialBalance(grid, AccountKind::General, folder.year, folder.previousYear, frame);
    ASSERT_TRUE(report.document);
    const QStringList pages = printedPages(report.document, path("balance.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Balance Générale")));
    EXPECT_TRUE(page.contains(QStringLiteral("Exercice 2023")));
    EXPECT_TRUE(page.contains(QStringLiteral("Solde 2024")));
    // Class 2: 205000 debit 1 000, 280500 credit 300; previous year 500 Db.
    const auto class2 = amountsOf(lineOf(page, QStringLiteral("Immobilisations")));
    ASSERT_GE(class2.size(), 4u);
    EXPECT_EQ(class2[0], eur(1000));
    EXPECT_EQ(class2[1], eur(300));
    EXPECT_EQ(class2[2], eur(700));
    EXPECT_EQ(class2[3], eur(500));
    const auto totals = amountsOf(lineOf(page, QStringLiteral("Totaux")));
    ASSERT_GE(totals.size(), 2u);
    EXPECT_EQ(totals[0], totals[1]);
    EXPECT_EQ(totals[0], eur(1000 + 300 + 150 + 1000 + 20 + 30));
    EXPECT_FALSE(printTrialBalance({}, AccountKind::General, folder.year, {}, frame).document);
}

QM_ON_EVERY_ENGINE(StatementDocumentsTest);

}  // namespace
}  // namespace qm::accounting::reports::test
