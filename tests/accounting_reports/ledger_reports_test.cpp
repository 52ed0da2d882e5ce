// The unlettered entries, the analytic ledger, the members' ledger and the analytic budget on
// small books, their figures worked out here from the lines written.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "accounting/reports/analytic_budget.h"
#include "accounting/reports/analytic_ledger.h"
#include "accounting/reports/members_ledger.h"
#include "accounting/reports/unlettered_entries.h"
#include "accounting/reports_fixture.h"
#include "accounting_reports/report_readers.h"
#include "output/document_layout.h"
#include "output/document_render.h"
#include "rules/db_rows.h"

namespace qm::accounting::reports::test {
namespace {

class LedgerReportsTest : public ReportBookTest {
protected:
    void SetUp() override {
        ReportBookTest::SetUp();
        if (IsSkipped())
            return;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "painting needs a QGuiApplication";
    }

    // The pages of a report as printed; none when it drew nothing.
    QStringList pages(const output::ReportDocument& report) {
        if (!report.document)
            return {};
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(++pdfCount));
        output::DocumentLayout layout(
            std::static_pointer_cast<const output::Document>(report.document));
        EXPECT_TRUE(output::writePdf(layout, path));
        return pdfPages(path);
    }
    // The amounts of the first line that starts with `label`, on `text`.
    static std::vector<Money> totalsOf(const QString& text, const QString& label) {
        for (const QString& l : text.split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(label))
                return amountsOf(l);
        return {};
    }
    static QStringList linesStarting(const QString& text, const QString& label) {
        QStringList out;
        for (const QString& l : text.split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(label))
                out << l.trimmed();
        return out;
    }

    QTemporaryDir dir;
    int pdfCount = 0;
};

// Unlettered: only the lines without lettering code on the accounts that take lettering, in
// the year; a subtotal per class, each class on its page; the account ranges.
TEST_P(LedgerReportsTest, UnletteredEntriesListWhatWaitsForLettering) {
    if (IsSkipped())
        return;
    account("467000", "Débiteurs divers", Lettrable);
    account("471000", "Attente", Lettrable);
    account("580000", "Virements internes", Lettrable);
    account("512000", "Banque");
    account("401DUP", "Dupont", Supplier | Lettrable);
    account("467000", "Débiteurs divers", Lettrable, "2023");
    line({.account = "467000", .amount = 120, .date = QDate(2024, 2, 1)});
    line({.account = "467000", .amount = -20, .date = QDate(2024, 3, 1)});
    line({.account = "467000", .amount = 55, .label = "Déjà pointée", .lettering = "AA"});
    line({.account = "467000", .amount = 999, .date = QDate(2023, 5, 1), .year = "2023"});
    line({.account = "471000", .amount = -30});
    line({.account = "580000", .amount = 7.5});
    line({.account = "512000", .amount = 400, .label = "Non lettrable"});
    line({.account = "401DUP", .amount = -80});

    UnletteredRequest general;
    general.toc = false;
    const QStringList p = pages(printUnletteredEntries(conn(), folder, general, {}));
    ASSERT_EQ(p.size(), 2);  // class 4, then class 5 on its own page
    const QString all = p.join(QString());
    EXPECT_FALSE(all.contains(QStringLiteral("Déjà pointée")));
    EXPECT_FALSE(all.contains(QStringLiteral("Non lettrable")));
    EXPECT_FALSE(all.contains(QStringLiteral("999,00")));
    EXPECT_FALSE(all.contains(QStringLiteral("401DUP")));
    EXPECT_EQ(totalsOf(all, "Total Compte"), (std::vector<Money>{eur(120), eur(20), eur(100)}));
    EXPECT_EQ(totalsOf(p[0], "Classe Tiers"), (std::vector<Money>{eur(120), eur(50), eur(70)}));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Classe Financiers")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("580000")));
    EXPECT_EQ(totalsOf(all, "Totaux des Comptes Généraux"),
              (std::vector<Money>{eur(127.5), eur(50), eur(77.5)}));
    EXPECT_TRUE(all.contains(QStringLiteral("77,50 Db")));

    const struct {
        AccountKind kind;
        const char *first, *last;
        QStringList shown;
    } cases[] = {
        {AccountKind::General, "471000", "", {"471000"}},
        {AccountKind::General, "", "471000", {"467000", "471000"}},
        {AccountKind::General, "470000", "590000", {"471000", "580000"}},
        {AccountKind::Suppliers, "", "", {"401DUP"}},
        {AccountKind::None, "", "", {"401DUP", "467000", "471000", "580000"}},
    };
    const QStringList every{"401DUP", "467000", "471000", "580000"};
    for (const auto& c : cases) {
        UnletteredRequest r;
        r.kind = c.kind;
        r.first = QString::fromLatin1(c.first);
        r.last = QString::fromLatin1(c.last);
        const QString text = pages(printUnletteredEntries(conn(), folder, r, {})).join(QString());
        for (const QString& a : every)
            EXPECT_EQ(text.contains(a + QLatin1Char(' ')), c.shown.contains(a))
                << a.toStdString() << " with " << c.first << "/" << c.last;
    }
    // Nothing selected: no document.
    UnletteredRequest none;
    none.from = QDate(2024, 12, 1);
    EXPECT_FALSE(printUnletteredEntries(conn(), folder, none, {}).document);
}

// Analytic ledger: lines of 6 and 7 accounts with a code, one block per code (compared
// exactly), labels from the plan, an unknown code labelled as such; totals per account, per
// block and overall; one-bound code ranges; the grouping by account.
TEST_P(LedgerReportsTest, AnalyticLedgerBlocksByCode) {
    if (IsSkipped())
        return;
    account("606100", "Fournitures");
    account("623000", "Publicité");
    account("706000", "Prestations");
    account("512000", "Banque");
    line({.account = "606100", .amount = 40, .date = QDate(2024, 1, 5), .analytic = "NOEL"});
    line({.account = "606100", .amount = 10, .date = QDate(2024, 1, 6), .analytic = "NOEL"});
    line({.account = "706000", .amount = -25, .analytic = "NOEL"});
    line({.account = "623000", .amount = 12, .analytic = "noel"});
    line({.account = "623000", .amount = 8, .analytic = "ZZ"});
    line({.account = "512000", .amount = 500, .label = "Banque codée", .analytic = "NOEL"});
    line({.account = "606100", .amount = 300, .label = "Sans code"});
    const auto labels = analyticLabels(QStringLiteral("|NOEL\tArbre de Noël|noel\tPetit noël"));

    const QString all = pages(printAnalyticLedger(conn(), folder, {}, labels, {})).join(QString());
    EXPECT_FALSE(all.contains(QStringLiteral("Banque codée")));
    EXPECT_FALSE(all.contains(QStringLiteral("Sans code")));
    EXPECT_TRUE(all.contains(QStringLiteral("NOEL Arbre de Noël")));
    EXPECT_TRUE(all.contains(QStringLiteral("noel Petit noël")));
    EXPECT_TRUE(all.contains(QStringLiteral("ZZ ") + unknownAnalyticCodeLabel()));
    const QStringList blocks = linesStarting(all, QStringLiteral("Total Analytique"));
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(amountsOf(blocks[0]), (std::vector<Money>{eur(50), eur(25), eur(25)}));  // NOEL
    EXPECT_EQ(amountsOf(blocks[1]), (std::vector<Money>{eur(8), eur(8)}));             // ZZ
    EXPECT_EQ(amountsOf(blocks[2]), (std::vector<Money>{eur(12), eur(12)}));           // noel
    EXPECT_EQ(totalsOf(all, "606100 Fournitures"), (std::vector<Money>{eur(50), eur(50)}));
    EXPECT_EQ(totalsOf(all, "Totaux Grand Livre Analytique"),
              (std::vector<Money>{eur(70), eur(25), eur(45)}));
    EXPECT_TRUE(all.contains(QStringLiteral("45,00 Db")));

    const struct {
        const char *first, *last;
        int blocks;
    } ranges[] = {{"ZZ", "", 1}, {"", "NOEL", 1}, {"A", "ZZ", 2}, {"", "", 3}};
    for (const auto& c : ranges) {
        AnalyticLedgerRequest r;
        r.first = QString::fromLatin1(c.first);
        r.last = QString::fromLatin1(c.last);
        const QString text =
            pages(printAnalyticLedger(conn(), folder, r, labels, {})).join(QString());
        EXPECT_EQ(linesStarting(text, QStringLiteral("Total Analytique")).size(), c.blocks)
            << c.first << "/" << c.last;
    }
    AnalyticLedgerRequest grouped;
    grouped.groupByAccount = true;
    const QString g =
        pages(printAnalyticLedger(conn(), folder, grouped, labels, {})).join(QString());
    EXPECT_FALSE(g.contains(QStringLiteral("05/01/24")));  // no entry rows
    EXPECT_EQ(totalsOf(g, "Total Analytique"), amountsOf(blocks[0]));
    AnalyticLedgerRequest nothing;
    nothing.first = QStringLiteral("AUCUN");
    EXPECT_FALSE(printAnalyticLedger(conn(), folder, nothing, labels, {}).document);
}

// A block over several pages: each "à Reporter" holds the sums of the rows above it and the
// next page opens with " (Suite)" and "Report" holding the same.
TEST_P(LedgerReportsTest, AnalyticLedgerCarriesItsSums) {
    if (IsSkipped())
        return;
    account("606100", "Fournitures");
    for (int i = 1; i <= 150; ++i)
        line({.account = "606100",
              .amount = double(i),
              .date = QDate(2024, 1, 1).addDays(i),
              .analytic = "NOEL"});
    const QStringList p = pages(printAnalyticLedger(conn(), folder, {}, {}, {}));
    ASSERT_GE(p.size(), 3);
    int breaks = 0;
    Money running;
    for (int page = 0; page < p.size(); ++page)
        for (const QString& l : p[page].split(QLatin1Char('\n'))) {
            const QString t = l.trimmed();
            if (t.startsWith(QStringLiteral("G ")) || t.startsWith(QStringLiteral("V ")))
                running += amountsOf(t).at(0);
            if (t.startsWith(QStringLiteral("à Reporter"))) {
                ++breaks;
                EXPECT_EQ(amountsOf(t).at(0), running) << "page " << page;
                ASSERT_LT(page + 1, p.size());
                EXPECT_TRUE(p[page + 1].contains(QStringLiteral(" (Suite)")));
                EXPECT_EQ(totalsOf(p[page + 1], "Report").at(0), running);
            }
        }
    EXPECT_GE(breaks, 2);
    EXPECT_EQ(running, eur(150 * 151 / 2));
}

// Members' ledger: one block per member by name then number, the council's share negated on
// "R" activities, the running balance of what remains, the agency equality, the unsettled
// registrations alone.
TEST_P(LedgerReportsTest, MembersLedgerFromTheHistory) {
    if (IsSkipped())
        return;
    using qm::test::euros;
    using qm::test::insertRow;
    auto member = [&](const char* number, const char* name, const char* agency) {
        insertRow(conn(), "OD",
                  {{"OD_matricule", number},
                   {"OD_nom", name},
                   {"OD_prenoms", "Jean"},
                   {"OD_agence", agency}});
    };
    member("M1", "Dupont", "Lyon");
    member("M2", "Dupont", "Lyon");
    member("M3", "Albert", "Paris");
    auto registration = [&](const char* code, const char* number, QDate start, double family,
                            double council, double paid) {
        const qint64 enr = insertRow(conn(), "ACTIVITES",
                                     {{"ACTIVITE_table", code},
                                      {"ACTIVITE_matricule", number},
                                      {"ACCORD_etat", 1},
                                      {"ACTIVITE_inscription", start},
                                      {"ACTIVITE_date_debut", start},
                                      {"TOTAL_famille", euros(family)},
                                      {"TOTAL_ce", euros(council)}});
        if (paid != 0)
            insertRow(conn(), "ACTIVITES_reglements",
                      {{"REGLEMENT_id", enr}, {"REGLEMENT_montant", euros(paid)}});
    };
    registration("Billetterie", "M1", QDate(2024, 5, 1), 100, 0, 60);
    registration("CAERE", "M1", QDate(2024, 4, 1), 0, 100, 100);
    registration("Billetterie", "M2", QDate(2024, 6, 1), 30, 0, 30);
    registration("Billetterie", "M3", QDate(2024, 6, 1), 50, 0, 0);
    registration("Billetterie", "M3", QDate(2023, 6, 1), 70, 0, 0);  // out of the period

    MembersLedgerRequest r;
    r.from = QDate(2024, 1, 1);
    r.to = QDate(2024, 12, 31);
    const QString all = pages(printMembersLedger(conn(), r, {})).join(QString());
    const int m3 = all.indexOf(QStringLiteral("M3 Albert Jean"));
    const int m1 = all.indexOf(QStringLiteral("M1 Dupont Jean"));
    const int m2 = all.indexOf(QStringLiteral("M2 Dupont Jean"));
    ASSERT_GE(m3, 0);
    EXPECT_LT(m3, m1);
    EXPECT_LT(m1, m2);
    EXPECT_FALSE(all.contains(QStringLiteral("70,00")));
    // M1: the CAERE line (April) first, cost -100, paid 100, balance 0; then 100 / 60 / 40.
    const QStringList totals = linesStarting(all, QStringLiteral("Total Adhérents"));
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(amountsOf(totals[0]), (std::vector<Money>{eur(50), eur(50)}));  // M3
    EXPECT_TRUE(totals[1].contains(QStringLiteral("160,00")));                // M1 paid
    EXPECT_TRUE(totals[1].contains(QStringLiteral("40,00")));                 // M1 balance
    EXPECT_TRUE(all.contains(QStringLiteral("-100,00")));
    EXPECT_LT(all.indexOf(QStringLiteral("Centre aéré")),
              all.indexOf(QStringLiteral("Billetterie"), m1));
    // Grand total: cost 100 - 100 + 30 + 50 = 80, paid 190, balance 40 + 0 + 50 = 90.
    EXPECT_EQ(totalsOf(all, "Totaux Grand Livre OD"),
              (std::vector<Money>{eur(80), eur(190), eur(90)}));

    const struct {
        const char *agency1, *agency2;
        bool unsettled;
        QStringList shown;
    } cases[] = {
        {"", "Paris", false, {"M3"}},
        {"Lyon", "", false, {"M1", "M2"}},
        {"Lyon", "Paris", false, {"M1", "M2", "M3"}},
        {"", "", true, {"M1", "M3"}},
    };
    for (const auto& c : cases) {
        MembersLedgerRequest f = r;
        f.agency1 = QString::fromLatin1(c.agency1);
        f.agency2 = QString::fromLatin1(c.agency2);
        f.unsettledOnly = c.unsettled;
        const QString text = pages(printMembersLedger(conn(), f, {})).join(QString());
        for (const QString m : {"M1", "M2", "M3"})
            EXPECT_EQ(text.contains(m + QStringLiteral(" ")), c.shown.contains(m))
                << m.toStdString() << " " << c.agency1 << "/" << c.agency2;
    }
    MembersLedgerRequest none = r;
    none.agency1 = QStringLiteral("Nice");
    EXPECT_FALSE(printMembersLedger(conn(), none, {}).document);
    EXPECT_EQ(memberRangeLine("Agence", "", "Paris"), "Agence : - Paris");
}

// Analytic budget: the plan's tree with its codes' amounts rolled up, budgets, gaps and shares,
// the root's total of every budget, an unknown code kept with its amounts; exported to a
// workbook.
TEST_P(LedgerReportsTest, AnalyticBudgetRollsUpThePlan) {
    if (IsSkipped())
        return;
    account("606100", "Fournitures");
    account("623000", "Publicité");
    account("706000", "Prestations");
    account("512000", "Banque");
    line({.account = "606100", .amount = 40, .analytic = "NOEL"});
    line({.account = "623000", .amount = 60, .analytic = "NOEL"});
    line({.account = "706000", .amount = -20, .analytic = "NOEL"});
    line({.account = "606100", .amount = 30, .analytic = "SPORT"});
    line({.account = "623000", .amount = 5, .analytic = "ZZ"});
    line({.account = "512000", .amount = 900, .analytic = "SPORT"});  // not an income account
    line({.account = "606100", .amount = 11, .type = "B", .analytic = "SPORT"});
    const QString plan = dir.filePath(QStringLiteral("plan.xml"));
    QFile f(plan);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<CSE><Fêtes><Code>NOEL</Code><Libellé>Noël</Libellé><Budget>100</Budget></Fêtes>"
        "<Sports><Code>SPORT</Code><Budget>30</Budget></Sports>"
        "<Voyages><Code>VOY</Code><Budget>200</Budget></Voyages></CSE>");
    f.close();

    AnalyticBudgetRequest r;
    r.draft = false;  // "Validées" only
    const auto rows = buildAnalyticBudget(conn(), folder, r, plan);
    ASSERT_EQ(rows.size(), 9u);
    auto at = [&](const QString& structure, const QString& account = {}) {
        for (const AnalyticBudgetRow& row : rows)
            if (row.structure == structure && row.account == account)
                return row;
        ADD_FAILURE() << structure.toStdString() << " " << account.toStdString();
        return AnalyticBudgetRow{};
    };
    // NOEL: three account lines under its element, summed there: 100 - 20 = 80 of 100.
    const AnalyticBudgetRow noel = at("Fêtes");
    EXPECT_EQ(noel.code, "NOEL");
    EXPECT_EQ(noel.expenses, eur(100));
    EXPECT_EQ(noel.receipts, eur(20));
    EXPECT_EQ(noel.cost, eur(80));
    EXPECT_EQ(noel.gap, eur(20));
    EXPECT_DOUBLE_EQ(noel.consumed.value_or(0), 0.8);
    EXPECT_EQ(at("Fêtes", "623000").expenses, eur(60));
    EXPECT_EQ(at("Fêtes", "623000").level, 3);
    // SPORT: one line, on its own row, its budget exactly consumed.
    const AnalyticBudgetRow sport = at("Sports", "606100");
    EXPECT_TRUE(sport.node);
    EXPECT_EQ(sport.gap, eur(0));
    EXPECT_DOUBLE_EQ(sport.consumed.value_or(0), 1.0);
    // VOY: no entry, its budget untouched.
    const AnalyticBudgetRow voy = at("Voyages");
    EXPECT_FALSE(voy.cost);
    EXPECT_EQ(voy.gap, eur(200));
    EXPECT_DOUBLE_EQ(voy.consumed.value_or(-1), 0.0);
    // ZZ, missing from the plan, under its own caption, in the root's totals.
    EXPECT_EQ(at("ZZ", "623000").expenses, eur(5));
    EXPECT_EQ(at(unknownCodesCaption()).expenses, eur(5));
    const AnalyticBudgetRow root = rows.front();
    EXPECT_TRUE(root.root);
    EXPECT_EQ(root.expenses, eur(135));
    EXPECT_EQ(root.cost, eur(115));
    EXPECT_EQ(root.budget, eur(330));
    EXPECT_EQ(root.gap, eur(215));

    // "Bilan": the bank line alone, its code under the plan's element.
    r.scope = AnalyticScope::BalanceSheet;
    const auto bilan = buildAnalyticBudget(conn(), folder, r, plan);
    ASSERT_FALSE(bilan.empty());
    EXPECT_EQ(bilan.front().expenses, eur(900));
    // Nothing selected: no row.
    r.from = QDate(2024, 12, 1);
    EXPECT_TRUE(buildAnalyticBudget(conn(), folder, r, plan).empty());

    const QString xlsx = dir.filePath(QStringLiteral("budget.xlsx"));
    EXPECT_EQ(exportAnalyticBudget(rows, false, xlsx), qint64(rows.size()) + 1);
    const auto book = workbookRows(xlsx);
    ASSERT_EQ(book.size(), rows.size() + 1);
    EXPECT_EQ(book[0].value(8), QStringLiteral("% Consommé"));
    EXPECT_EQ(Money::parse(book[1].value(6).replace('.', ',')), eur(330));
    EXPECT_TRUE(
        printAnalyticBudget(rows, AnalyticScope::IncomeStatement, false, "2024", {}).document);
}

QM_ON_EVERY_ENGINE(LedgerReportsTest);

}  // namespace
}  // namespace qm::accounting::reports::test
