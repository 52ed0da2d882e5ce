#pragma once

#include <memory>

#include "accounting/reports/financial_statements.h"
#include "accounting/reports/report_frame.h"
#include "accounting/reports/trial_balance.h"
#include "output/document.h"
#include "output/report_builder.h"

namespace qm::accounting::reports {

// "Balance Générale", "Balance Fournisseurs" or "Balance Clients".
QString trialBalanceTitle(AccountKind kind);

// The printed trial balance: the grid's class rows (bold, with their totals), accounts and the
// red "Totaux" row, the column headings repeated on every page; with the previous year, its
// balance column. No document for an empty grid.
output::ReportDocument printTrialBalance(const TrialBalanceGrid& grid, AccountKind kind,
                                         const QString& year, const QString& previousYear,
                                         const ReportFrameInfo& frame);

// The printed balance sheet: the assets on the first page, the liabilities on the second, then
// the accounts that no line takes, with their balances, and the checks.
std::shared_ptr<output::Document> printBalanceSheet(const BalanceSheet& sheet, const QString& year,
                                                    const ReportFrameInfo& frame);

// The printed income statement: the operating and financial part, then the exceptional part
// and the result, then the accounts left out and the checks.
std::shared_ptr<output::Document> printIncomeStatement(const IncomeStatement& statement,
                                                       const QString& year,
                                                       const ReportFrameInfo& frame);

// The heading of the list of accounts that no line of a statement takes.
QString unplacedAccountsHeading();

}  // namespace qm::accounting::reports
