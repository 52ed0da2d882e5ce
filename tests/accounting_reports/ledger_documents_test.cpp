#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "accounting/reports/general_ledger.h"
#include "accounting/reports/journals.h"
#include "accounting/reports/trial_balance.h"
#include "accounting/reports_fixture.h"
#include "accounting_reports/report_readers.h"
#include "output/document_layout.h"
#include "output/document_render.h"

namespace qm::accounting::reports::test {
namespace {

class LedgerDocumentsTest : public ReportBookTest {
protected:
    void SetUp() override {
        ReportBookTest::SetUp();
        if (IsSkipped())
            return;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "painting needs a QGuiApplication";
        account("401DUP", "Dupont", Supplier);
        account("512000", "Banque");
        account("606100", "Fournitures");
        account("706000", "Prestations");
        journal("BQ", "Banque");
        journal("VT", "Ventes");
    }

    QString pdf(const output::ReportDocument& report, const QString& name) {
        const QString path = dir.filePath(name);
        output::DocumentLayout layout(
            std::static_pointer_cast<const output::Document>(report.document));
        QString error;
        EXPECT_TRUE(output::writePdf(layout, path, &error)) << error.toStdString();
        return path;
    }

    ReportFrameInfo frame() {
        ReportFrameInfo f;
        f.period = QStringLiteral("du 01/01/2024 au 31/12/2024");
        f.range = QStringLiteral("Tous les comptes");
        f.types = QStringLiteral("Toutes les écritures");
        f.footer = QStringLiteral("CSE Exemple - 1 rue des Lilas");
        f.printedAt = QDateTime(QDate(2024, 12, 31), QTime(10, 0));
        return f;
    }

    QTemporaryDir dir;
};

// A long account crosses pages: every "à Reporter" holds the running totals of the lines above
// it, the next page repeats them under the heading followed by " (Suite)", and the contents in
// front point to the right pages.
TEST_P(LedgerDocumentsTest, GeneralLedgerCarriesTotalsAndListsContents) {
    if (IsSkipped())
        return;
    for (int i = 1; i <= 140; ++i)
        entry("512000", "706000", 10,
              {.date = QDate(2024, 1, 1).addDays(i % 300),
               .journal = "VT",
               .label = QStringLiteral("Vente %1").arg(i)});
    entry("606100", "401DUP", 25);
    line({.account = "999999", .amount = 5, .label = "Compte inconnu"});
    line({.account = "512000", .amount = -5, .label = "Contrepartie"});

    GeneralLedgerRequest request;
    const output::ReportDocument report = printGeneralLedger(conn(), folder, request, frame());
    ASSERT_TRUE(report.document);
    ASSERT_GE(report.bodyPages, 4);
    EXPECT_GE(report.tocPages, 1);
    const QStringList pages = pdfPages(pdf(report, QStringLiteral("gl.pdf")));
    ASSERT_EQ(pages.size(), report.tocPages + report.bodyPages);
    EXPECT_TRUE(pages[report.tocPages].contains(QStringLiteral("Grand Livre Général")));
    EXPECT_TRUE(
        pages[report.tocPages].contains(QStringLiteral("Page 1 / %1").arg(report.bodyPages)));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Page ")));  // contents are not numbered

    // Carry rows: the running debit and credit of the account at each break.
    int breaks = 0;
    Money debit, credit;
    QString account;
    for (int p = report.tocPages; p < pages.size(); ++p) {
        const QStringList lines = pages[p].split(QLatin1Char('\n'));
        for (const QString& l : lines) {
            const QString t = l.trimmed();
            static const QRegularExpression heading(QStringLiteral("^(\\d{6}) "));
            const auto h = heading.match(t);
            if (h.hasMatch() && !t.contains(QStringLiteral(" (Suite)")) && amountsOf(t).empty()) {
                account = h.captured(1);
                debit = credit = Money();
            }
            static const QRegularExpression entryLine(
                QStringLiteral("^[BGV] +\\d{2}/\\d{2}/\\d{2} "));
            if (entryLine.match(t).hasMatch()) {
                const auto a = amountsOf(t);
                ASSERT_EQ(a.size(), 2u) << t.toStdString();  // the movement and the balance
                if (t.contains(QStringLiteral(" Cr")) && account == QStringLiteral("706000"))
                    credit += a[0];
                else if (account == QStringLiteral("512000") &&
                         !t.contains(QStringLiteral("Contrepartie")))
                    debit += a[0];
                else if (account == QStringLiteral("512000"))
                    credit += a[0];
            }
            if (t.startsWith(QStringLiteral("à Reporter"))) {
                ++breaks;
                const auto a = amountsOf(t);
                ASSERT_FALSE(a.empty());
                EXPECT_EQ(a[0], account == QStringLiteral("706000") ? credit : debit)
                    << "page " << p << " account " << account.toStdString();
                ASSERT_LT(p + 1, pages.size());
                EXPECT_TRUE(pages[p + 1].contains(account + QLatin1Char(' ')));
                EXPECT_TRUE(pages[p + 1].contains(QStringLiteral(" (Suite)")));
                EXPECT_TRUE(pages[p + 1].contains(QStringLiteral("Report")));
            }
        }
    }
    EXPECT_GE(breaks, 2);

    // Contents: each line's page shows its account's heading.
    for (const output::TocEntry& e : report.toc) {
        ASSERT_GE(e.page, 1);
        EXPECT_TRUE(pages[report.tocPages + e.page - 1].contains(e.shortTitle + QLatin1Char(' ')))
            << e.shortTitle.toStdString();
        EXPECT_TRUE(pages[0].contains(e.shortTitle));
    }
    // The line of an account missing from the chart is printed under its code.
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("999999 ") + missingAccountLabel()));
    // The grand total: debits equal credits, the missing account included (1 400 + 25 + 5).
    const QString last = pages.back();
    const int at = last.indexOf(QStringLiteral("Totaux Grand Livre Comptes généraux"));
    ASSERT_GE(at, 0);
    const auto totals = amountsOf(last.mid(at).section(QLatin1Char('\n'), 0, 0));
    ASSERT_GE(totals.size(), 2u);
    EXPECT_EQ(totals[0], totals[1]);
    EXPECT_EQ(totals[0], eur(1430));
}

TEST_P(LedgerDocumentsTest, OnePageLedgerHasNoContents) {
    if (IsSkipped())
        return;
    entry("606100", "401DUP", 10);
    GeneralLedgerRequest suppliers;
    suppliers.kind = AccountKind::Suppliers;
    const output::ReportDocument report = printGeneralLedger(conn(), folder, suppliers, frame());
    ASSERT_TRUE(report.document);
    EXPECT_EQ(report.tocPages, 0);
    const QStringList pages = pdfPages(pdf(report, QStringLiteral("one.pdf")));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1 / 1")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Toutes les écritures")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("CSE Exemple")));
    // Nothing selected: no document.
    GeneralLedgerRequest none;
    none.first = QStringLiteral("800000");
    EXPECT_FALSE(printGeneralLedger(conn(), folder, none, frame()).document);
}

// The journals: a block over two pages carries its totals with the page numbers; a journal
// missing from JOURNAUX is printed; the lines of the overlap months are printed as exported.
TEST_P(LedgerDocumentsTest, JournalsPrintAndExportTheSameLines) {
    if (IsSkipped())
        return;
    for (int i = 1; i <= 70; ++i)
        entry("512000", "706000", 3, {.date = QDate(2024, 3, 1 + i % 28), .journal = "BQ"});
    entry("606100", "401DUP", 40, {.date = QDate(2024, 5, 2), .journal = "ZZ"});
    entry("512000", "706000", 7, {.date = QDate(2025, 1, 15), .journal = "VT"});  // overlap month

    JournalsRequest request;
    request.from = QDate(2024, 1, 1);  // one bound: the overlap month still comes
    const output::ReportDocument report = printJournals(conn(), folder, request, frame());
    ASSERT_TRUE(report.document);
    const QStringList pages = pdfPages(pdf(report, QStringLiteral("journals.pdf")));
    const QString all = pages.join(QString());
    EXPECT_TRUE(all.contains(QStringLiteral("A reporter en page")));
    EXPECT_TRUE(all.contains(QStringLiteral("Report de la page")));
    EXPECT_TRUE(all.contains(missingJournalLabel()));
    EXPECT_TRUE(all.contains(QStringLiteral("Janvier 2025")));
    EXPECT_TRUE(all.contains(QStringLiteral("SOMMAIRE des JOURNAUX")));
    // Every block's "Mouvements" balances, and all of them sum to the lines.
    Money debit, credit;
    for (const QString& l : all.split(QLatin1Char('\n')))
        if (l.trimmed().startsWith(QStringLiteral("Mouvements"))) {
            const auto a = amountsOf(l);
            ASSERT_EQ(a.size(), 2u);
            EXPECT_EQ(a[0], a[1]);
            debit += a[0];
            credit += a[1];
        }
    EXPECT_EQ(debit, eur(70 * 3 + 40 + 7));

    const QString xlsx = dir.filePath(QStringLiteral("journals.xlsx"));
    QString error;
    EXPECT_EQ(exportJournals(conn(), folder, request, xlsx, &error), 2 * 72);
    const auto rows = workbookRows(xlsx);
    ASSERT_EQ(rows.size(), size_t(2 * 72));
    Money exported;
    for (const QStringList& r : rows) exported += Money::parse(r.value(7).replace('.', ','));
    EXPECT_EQ(exported, debit);
}

TEST_P(LedgerDocumentsTest, GeneralLedgerExportRowsAndSums) {
    if (IsSkipped())
        return;
    entry("512000", "706000", 10);
    entry("606100", "401DUP", 25);
    const QString xlsx = dir.filePath(QStringLiteral("gl.xlsx"));
    EXPECT_EQ(exportGeneralLedger(conn(), folder, {}, xlsx), 4);
    const auto rows = workbookRows(xlsx);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].value(0), QStringLiteral("401000"));  // suppliers centralised
    EXPECT_EQ(rows[0].value(6), QStringLiteral("Centralisation Fournisseurs"));
    Money d, c;
    for (const QStringList& r : rows) {
        d += Money::parse(r.value(7).replace('.', ','));
        c += Money::parse(r.value(8).replace('.', ','));
    }
    EXPECT_EQ(d, eur(35));
    EXPECT_EQ(c, eur(35));
    EXPECT_EQ(exportGeneralLedger(conn(), folder, {.first = "800000"}, dir.filePath("none.xlsx")),
              0);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.xlsx")));
}

TEST_P(LedgerDocumentsTest, TrialBalanceExportRowsAndSums) {
    if (IsSkipped())
        return;
    entry("512000", "706000", 10);
    entry("606100", "401DUP", 25);
    const auto lines = buildTrialBalance(conn(), folder, {AccountKind::General});
    const QString xlsx = dir.filePath(QStringLiteral("balance.xlsx"));
    EXPECT_EQ(exportTrialBalanceToExcel(lines, false, xlsx), qint64(lines.size()));
    const auto rows = workbookRows(xlsx);
    // 401000, 512000, 606100, 706000: no customer account, so no customers' line.
    ASSERT_EQ(rows.size(), 4u);
    Money d, c;
    for (const QStringList& r : rows) {
        d += Money::parse(r.value(2).replace('.', ','));
        c += Money::parse(r.value(3).replace('.', ','));
    }
    EXPECT_EQ(d, eur(35));
    EXPECT_EQ(c, eur(35));
}

QM_ON_EVERY_ENGINE(LedgerDocumentsTest);

}  // namespace
}  // namespace qm::accounting::reports::test
