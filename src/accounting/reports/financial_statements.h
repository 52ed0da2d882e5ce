#pragma once

#include <QString>
#include <array>
#include <vector>

#include "accounting/ledger.h"
#include "accounting/reports/report_amounts.h"
#include "accounting/reports/report_filter.h"

namespace qm::accounting::reports {

// One line of a printed statement: its section heading, label, style and amount cells (an
// unset cell is empty; a set cell may hold zero).
struct StatementLine {
    enum class Style { Plain, Bold, SubHeading, Total };
    int row = 0;  // the line's row in its print grid
    QString heading;
    QString label;
    Style style = Style::Plain;
    QString codes;  // the box codes of the tax form ("AB AC"); empty when none
    std::array<Money, 8> amounts{};
    std::array<bool, 8> set{};

    Money at(int column) const { return amounts[size_t(column)]; }
    void add(int column, Money amount) {
        amounts[size_t(column)] += amount;
        set[size_t(column)] = true;
    }
    void put(int column, Money amount) {
        amounts[size_t(column)] = amount;
        set[size_t(column)] = true;
    }
};

// A print grid: the statement's captions, then its lines.
struct StatementGrid {
    QString title;
    std::vector<QString> captions;   // one per column, the heading row under the title
    std::vector<int> amountColumns;  // the columns printed as amounts
    std::vector<StatementLine> lines;

    StatementLine* line(int row);
    const StatementLine* line(int row) const;
    Money at(int row, int column) const;
};

// An account that no placement test names: left out of the statement, listed under it.
struct UnplacedAccount {
    QString account;
    Money balance;
    bool previousYear = false;
};

// A check shown under a statement: two amounts that must agree.
struct StatementCheck {
    QString label;
    Money left;
    Money right;
    bool ok() const { return left == right; }
};

struct StatementRequest {
    QDate from{}, to{};
    bool draft = true, validated = true;
};

struct BalanceSheet {
    StatementGrid assets;       // form 2050: gross, amortisation, net; the same for N-1
    StatementGrid liabilities;  // form 2051: year N and N-1
    std::vector<UnplacedAccount> unplaced;
    std::vector<StatementCheck> checks;
    Money totalAssets;       // net assets of the year
    Money totalLiabilities;  // liabilities of the year
    QString previousYear;    // its code; empty when the year has none
    bool empty = true;       // no balance read at all
};

struct IncomeStatement {
    StatementGrid operating;    // operating and financial part: year N in column 4, N-1 in 5
    StatementGrid exceptional;  // exceptional part and result: N in column 2, N-1 in 3
    std::vector<UnplacedAccount> unplaced;
    std::vector<StatementCheck> checks;
    Money result;  // "5 - BENEFICE ou PERTE" of the year
    QString previousYear;
    bool empty = true;
};

// The balance sheet of the folder's year over the period and types (the previous year over all
// of its entries), with the accounts that no line takes and the checks: assets equal to
// liabilities, the result line equal to Σ class 7 − Σ class 6.
BalanceSheet buildBalanceSheet(data::Connection& conn, const AccountingFolder& folder,
                               const StatementRequest& request);
// The income statement likewise, with its checks: the result equal to Σ class 7 − Σ class 6,
// and to the balance sheet's result line.
IncomeStatement buildIncomeStatement(data::Connection& conn, const AccountingFolder& folder,
                                     const StatementRequest& request);

// The five prefixes of an account number: the leading digits of its first 1 to 5 characters.
std::array<qint64, 5> accountPrefixes(const QString& account);
// Where a balance goes on the balance sheet: the assets row and column (2 gross, 3
// amortisation), or the liabilities row (column 2); row 0 when no test names it.
struct Placement {
    bool assets = false;
    int row = 0;
    int column = 2;
    bool signChanged = false;
    bool placed() const { return row != 0; }
};
Placement placeOnBalanceSheet(const QString& account, Money balance);
// Where a balance goes on the income statement: grid 1 (operating) or 2 (exceptional), the row,
// and whether its sign is changed.
struct IncomePlacement {
    int grid = 0;  // 0: nowhere
    int row = 0;
    bool signChanged = false;
};
IncomePlacement placeOnIncomeStatement(const QString& account);

// "#,###": whole euros grouped, empty for zero.
QString wholeAmountText(Money amount);

}  // namespace qm::accounting::reports
