#include <gtest/gtest.h>

#include "accounting/reports/financial_statements.h"
#include "accounting/reports/trial_balance.h"
#include "accounting/reports_fixture.h"
#include "core/french_format.h"

namespace qm::accounting::reports::test {
namespace {

// The trial balance book: suppliers 401DUP and 401MAR, customer 411ABC, a general account
// without entries, and a previous year with an account the current chart lacks.
class TrialBalanceTest : public ReportBookTest {
protected:
    void SetUp() override {
        ReportBookTest::SetUp();
        if (IsSkipped())
            return;
        account("401DUP", "Dupont", Supplier);
        account("401MAR", "Martin", Supplier);
        account("411ABC", "Client ABC", Customer);
        account("445660", "TVA déductible");
        account("512000", "Banque");
        account("606100", "Fournitures");
        account("706000", "Prestations");
        account("401DUP", "Dupont", Supplier, "2023");
        account("512000", "Banque", General, "2023");
        account("218000", "Mobilier", General, "2023");
        entry("606100", "401DUP", 100, {.date = QDate(2024, 2, 10)});
        entry("401DUP", "512000", 100, {.date = QDate(2024, 3, 5)});
        entry("411ABC", "706000", 300, {.date = QDate(2024, 4, 1), .type = "B"});
        entry("512000", "411ABC", 300, {.date = QDate(2024, 6, 1), .type = "G"});
        entry("606100", "401MAR", 50, {.date = QDate(2024, 11, 20)});
        entry("218000", "512000", 1000, {.date = QDate(2023, 5, 1), .year = "2023"});
        entry("512000", "401DUP", 40, {.date = QDate(2023, 6, 1), .year = "2023"});
    }

    // "account:debit/credit[/previous]" per line, amounts in euros, "-" for none.
    QStringList run(const TrialBalanceRequest& request) {
        QStringList out;
        auto text = [](const std::optional<Money>& m) {
            return m ? core::formatGeneral(*m) : QStringLiteral("-");
        };
        for (const TrialBalanceLine& l : buildTrialBalance(conn(), folder, request)) {
            QString s =
                l.account + QLatin1Char(':') + text(l.debit) + QLatin1Char('/') + text(l.credit);
            if (request.withPrevious)
                s += QLatin1Char('/') + text(l.previous);
            out << s;
        }
        return out;
    }
};

TEST_P(TrialBalanceTest, KindsPeriodsTypesAndPreviousYear) {
    if (IsSkipped())
        return;
    struct Case {
        const char* name;
        TrialBalanceRequest request;
        QStringList expected;
    };
    const QDate april(2024, 4, 1);
    const std::vector<Case> cases = {
        {"general, whole year: the collective lines and an account without entries",
         {AccountKind::General},
         {"401000:100/150", "411000:300/300", "445660:-/-", "512000:300/100", "606100:150/-",
          "706000:-/300"}},
        {"general, from April only: accounts with entries in the period",
         {AccountKind::General, april},
         {"401000:-/50", "411000:300/300", "512000:300/-", "606100:50/-", "706000:-/300"}},
        {"general, up to March only",
         {AccountKind::General, {}, QDate(2024, 3, 31)},
         {"401000:100/100", "512000:-/100", "606100:100/-"}},
        {"draft lines only",
         {AccountKind::General, {}, {}, true, false},
         {"411000:300/-", "706000:-/300"}},
        {"validated lines only (G and V)",
         {AccountKind::General, {}, {}, false, true},
         {"401000:100/150", "411000:-/300", "512000:300/100", "606100:150/-"}},
        {"suppliers", {AccountKind::Suppliers}, {"401DUP:100/100", "401MAR:-/50"}},
        {"customers", {AccountKind::Customers}, {"411ABC:300/300"}},
        {"general with the previous year: an account of the previous chart only",
         {AccountKind::General, {}, {}, true, true, true},
         {"218000:-/-/1000", "401000:100/150/-40", "411000:300/300/-", "445660:-/-/-",
          "512000:300/100/-960", "606100:150/-/-", "706000:-/300/-"}},
        {"previous year ignores the period",
         {AccountKind::Suppliers, april, {}, true, true, true},
         {"401DUP:-/-/-40", "401MAR:-/50/-"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.request), c.expected) << c.name;
}

TEST_P(TrialBalanceTest, GridHasClassTotalsAndBalancedTotals) {
    if (IsSkipped())
        return;
    const auto lines = buildTrialBalance(conn(), folder, {AccountKind::General});
    const TrialBalanceGrid grid = trialBalanceGrid(lines, AccountKind::General, false);
    QStringList classes;
    for (const auto& row : grid.rows)
        if (row.kind == TrialBalanceGridRow::Kind::Class)
            classes << row.classLabel + QLatin1Char('=') + row.balanceText;
    EXPECT_EQ(classes, (QStringList{"Tiers=50,00 Cr", "Financiers=200,00 Db", "Charges=150,00 Db",
                                    "Produits=300,00 Cr"}));
    const auto& total = grid.rows.back();
    ASSERT_EQ(total.kind, TrialBalanceGridRow::Kind::Total);
    EXPECT_EQ(*total.debit, eur(850));
    EXPECT_EQ(*total.credit, eur(850));
    EXPECT_EQ(total.balanceText, QStringLiteral("0,00"));
    // An account whose movements are equal shows no balance text.
    for (const auto& row : grid.rows) {
        if (row.account == QStringLiteral("411000")) {
            EXPECT_TRUE(row.balanceText.isEmpty());
        }
    }
    EXPECT_EQ(trialBalanceClassLabel(QLatin1Char('4'), AccountKind::Suppliers),
              QStringLiteral("Fournisseurs"));
    EXPECT_EQ(trialBalanceClassLabel(QLatin1Char('9'), AccountKind::General), QStringLiteral("9"));
}

QM_ON_EVERY_ENGINE(TrialBalanceTest);

TEST(StatementPlacement, BalanceSheetTests) {
    struct Case {
        const char* account;
        double balance;
        bool assets;
        int row;
        int column;
    };
    const std::vector<Case> cases = {
        {"205000", 1000, true, 7, 2},  {"280500", -300, true, 7, 3},
        {"512000", 840, true, 39, 2},  {"512000", -840, false, 22, 2},
        {"444000", 10, true, 35, 2},   {"444000", -10, false, 26, 2},
        {"445660", -10, true, 35, 2},  {"457000", -10, false, 26, 2},
        {"411000", 10, true, 34, 2},   {"401000", -10, false, 25, 2},
        {"467000", 10, true, 35, 2},   {"467000", -10, false, 28, 2},
        {"471000", 10, true, 35, 2},   {"471000", -10, false, 28, 2},
        {"606100", 10, false, 10, 2},  {"706000", -10, false, 10, 2},
        {"120000", -10, false, 10, 2}, {"281100", -5, true, 12, 3},
    };
    for (const Case& c : cases) {
        const Placement p = placeOnBalanceSheet(c.account, eur(c.balance));
        EXPECT_TRUE(p.placed()) << c.account;
        EXPECT_EQ(p.assets, c.assets) << c.account << " " << c.balance;
        EXPECT_EQ(p.row, c.row) << c.account << " " << c.balance;
        EXPECT_EQ(p.column, c.column) << c.account;
    }
    for (const char* unplaced : {"580000", "232000", "281700"})
        EXPECT_FALSE(placeOnBalanceSheet(unplaced, eur(5)).placed()) << unplaced;
}

TEST(StatementPlacement, IncomeStatementTests) {
    struct Case {
        const char* account;
        int grid;
        int row;
        bool signChanged;
    };
    const std::vector<Case> cases = {
        {"706000", 1, 4, true},   {"709700", 1, 3, true},   {"709100", 1, 4, true},
        {"755000", 1, 28, true},  {"655000", 1, 29, false}, {"791000", 1, 10, true},
        {"787000", 2, 4, true},   {"789000", 2, 12, false}, {"606100", 1, 17, false},
        {"622600", 1, 17, false}, {"797000", 0, 0, false},  {"642000", 0, 0, false},
        {"603300", 0, 0, false},  {"512000", 0, 0, false},
    };
    for (const Case& c : cases) {
        const IncomePlacement p = placeOnIncomeStatement(c.account);
        EXPECT_EQ(p.grid, c.grid) << c.account;
        EXPECT_EQ(p.row, c.row) << c.account;
        EXPECT_EQ(p.signChanged, c.signChanged) << c.account;
    }
    EXPECT_EQ(accountPrefixes("4456600"), (std::array<qint64, 5>{4, 44, 445, 4456, 44566}));
    EXPECT_EQ(accountPrefixes("51"), (std::array<qint64, 5>{5, 51, 51, 51, 51}));
}

// A book whose accounts 580000 (balance sheet) and 797000 (income statement) no line takes.
class StatementsTest : public ReportBookTest {
protected:
    void SetUp() override {
        ReportBookTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* id : {"101000", "205000", "280500", "512000", "580000", "606100", "622600",
                               "681100", "706000", "797000"})
            account(id, id);
        for (const char* id : {"101000", "205000"}) account(id, id, General, "2023");
        entry("205000", "101000", 1000);
        entry("681100", "280500", 300);
        entry("606100", "512000", 100);
        entry("622600", "512000", 50);
        entry("512000", "706000", 1000, {.date = QDate(2024, 9, 1)});
        entry("512000", "797000", 20);
        entry("580000", "512000", 30);
        entry("205000", "101000", 500, {.date = QDate(2023, 3, 1), .year = "2023"});
    }
};

TEST_P(StatementsTest, BalanceSheetAmountsUnplacedAndChecks) {
    if (IsSkipped())
        return;
    const BalanceSheet s = buildBalanceSheet(conn(), folder, {});
    const StatementGrid& a = s.assets;
    EXPECT_EQ(a.at(7, 2), eur(1000));
    EXPECT_EQ(a.at(7, 3), eur(300));
    EXPECT_EQ(a.at(7, 4), eur(700));
    EXPECT_EQ(a.at(7, 7), eur(500));  // previous year, net
    EXPECT_EQ(a.at(39, 4), eur(840));
    EXPECT_EQ(a.at(45, 4), eur(1540));
    EXPECT_EQ(s.liabilities.at(2, 2), eur(1000));
    EXPECT_EQ(s.liabilities.at(10, 2), eur(570));
    EXPECT_EQ(s.liabilities.at(32, 2), eur(1570));
    EXPECT_EQ(s.liabilities.at(32, 3), eur(500));
    ASSERT_EQ(s.unplaced.size(), 1u);
    EXPECT_EQ(s.unplaced[0].account, QStringLiteral("580000"));
    EXPECT_EQ(s.unplaced[0].balance, eur(30));
    ASSERT_EQ(s.checks.size(), 2u);
    EXPECT_FALSE(s.checks[0].ok());  // assets short of liabilities by the unplaced 30
    EXPECT_EQ(s.checks[1].left, eur(570));
    EXPECT_TRUE(s.checks[1].ok());
    // Twice the same figures: nothing accumulates across runs.
    EXPECT_EQ(buildBalanceSheet(conn(), folder, {}).assets.at(45, 4), eur(1540));
}

TEST_P(StatementsTest, IncomeStatementResultAndUnknownAccount) {
    if (IsSkipped())
        return;
    const IncomeStatement s = buildIncomeStatement(conn(), folder, {});
    EXPECT_EQ(s.operating.at(4, 4), eur(1000));
    EXPECT_EQ(s.operating.at(17, 4), eur(150));
    EXPECT_EQ(s.operating.at(21, 4), eur(300));
    EXPECT_EQ(s.operating.at(27, 4), eur(550));
    EXPECT_FALSE(s.operating.line(5)->set[4]);  // "Production vendue - Services" stays empty
    EXPECT_EQ(s.result, eur(550));
    ASSERT_EQ(s.unplaced.size(), 1u);
    EXPECT_EQ(s.unplaced[0].account, QStringLiteral("797000"));
    EXPECT_EQ(s.unplaced[0].balance, eur(-20));
    ASSERT_EQ(s.checks.size(), 2u);
    EXPECT_EQ(s.checks[0].right, eur(570));  // Σ7 − Σ6, the 797 included
    EXPECT_FALSE(s.checks[0].ok());
    // The period: from September only the sale of 1 000 counts.
    const IncomeStatement september = buildIncomeStatement(conn(), folder, {QDate(2024, 9, 1), {}});
    EXPECT_EQ(september.result, eur(1000));
    EXPECT_TRUE(september.checks[0].ok());
}

QM_ON_EVERY_ENGINE(StatementsTest);

}  // namespace
}  // namespace qm::accounting::reports::test
