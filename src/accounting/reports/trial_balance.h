#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "accounting/ledger.h"
#include "accounting/reports/report_amounts.h"
#include "accounting/reports/report_filter.h"

namespace qm::accounting::reports {

// One line of a trial balance: an account, or the collective line of all supplier or customer
// accounts (the root followed by "000").
struct TrialBalanceLine {
    QString account;
    QString label;
    std::optional<Money> debit;     // sum of the selected debits; none without any
    std::optional<Money> credit;    // sum of the selected credits, as a positive amount
    std::optional<Money> previous;  // balance of the previous year (debit positive)
    bool collective = false;
};

struct TrialBalanceRequest {
    AccountKind kind = AccountKind::General;
    QDate from{}, to{};  // the period (invalid: no bound)
    bool draft = true, validated = true;
    bool withPrevious = false;  // the "n-1" column, when the year has a previous one
};

// The trial balance of the folder's year, by ascending account number: the general balance
// (general accounts and the two collective lines), the suppliers' or the customers' balance.
// Without the previous year, an account (or collective line) is listed when an entry meets the
// period and types; with no period and all types, every account of the kind. With it, every
// account of the kind in either year, its previous balance over all of that year's entries.
std::vector<TrialBalanceLine> buildTrialBalance(data::Connection& conn,
                                                const AccountingFolder& folder,
                                                const TrialBalanceRequest& request);

// The grid of the window and of its preview: class headings with their totals, the accounts,
// and "Totaux".
struct TrialBalanceGridRow {
    enum class Kind { Class, Account, Total };
    Kind kind = Kind::Account;
    QString classLabel;
    QString account;
    QString label;
    std::optional<Money> debit, credit;
    QString balanceText;  // "1 234,56 Db"
    Money balance;
    QString previousText;
    std::optional<Money> previous;
};

struct TrialBalanceGrid {
    std::vector<TrialBalanceGridRow> rows;
    bool withPrevious = false;
};

TrialBalanceGrid trialBalanceGrid(const std::vector<TrialBalanceLine>& lines, AccountKind kind,
                                  bool withPrevious);

// The balances of a year for the statements: each general account, then the supplier and the
// customer accounts each taken together under their root followed by "000"; by account number,
// zero balances left out.
struct AccountBalance {
    QString account;
    Money balance;
};
std::vector<AccountBalance> statementBalances(data::Connection& conn, const QString& year,
                                              const Where& where, const QString& supplierRoot,
                                              const QString& customerRoot);

// The trial balance's lines as an .xlsx workbook, raw: account, label, debit, credit and, with
// the previous year, its balance; no class rows, no totals. Answers the rows written (0: no file,
// -1: failure with the reason in `error`).
qint64 exportTrialBalanceToExcel(const std::vector<TrialBalanceLine>& lines, bool withPrevious,
                                 const QString& path, QString* error = nullptr);

// The class heading of the trial balance: class 4 is "Fournisseurs" or "Clients" in those
// balances, any unknown first character heads its own class.
QString trialBalanceClassLabel(QChar first, AccountKind kind);

}  // namespace qm::accounting::reports
