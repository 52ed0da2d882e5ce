#pragma once

#include <optional>
#include <vector>

#include "accounting/ledger.h"
#include "accounting/reports/report_amounts.h"
#include "accounting/reports/report_filter.h"
#include "accounting/reports/report_frame.h"

namespace qm::accounting::reports {

// The accounts an analysis covers: "Balance générale" (all), "Compte de Résultat" (6 and 7),
// "Bilan" (the others).
enum class AnalyticScope { None, AllAccounts, IncomeStatement, BalanceSheet };

struct AnalyticBudgetRequest {
    AnalyticScope scope = AnalyticScope::IncomeStatement;
    QDate from{}, to{};
    bool draft = true, validated = true;
    bool byLabel = false;  // the account column shows the accounts' labels ("Intitulé")
};

// A row of the budget grid: an element of the plan (an outline node), or an account line of a
// code that has several.
struct AnalyticBudgetRow {
    QString structure;  // the element's name
    QString code;
    QString account;  // number or label
    std::optional<Money> expenses, receipts, cost, budget, gap;
    std::optional<double> consumed;  // share of the budget, 1 = 100 %
    int level = 0;
    bool node = true;
    bool root = false;  // the first row, in blue, with the budgets of the whole tree
};

QString analyticScopeCaption(AnalyticScope scope);
// The title of the grid: " Edition Analytique du Compte de Résultat"…
QString analyticScopeTitle(AnalyticScope scope);
// What stands in place of an element for the codes of the entries the plan lacks.
QString unknownCodesCaption();

// The budget grid: the plan read from `planPath` element by element (an element with one child
// is a leaf: "Code", "Budget"), the debits and credits of each code's accounts over the period,
// rolled up into the elements above, the cost, gap and share consumed where a budget is given.
// The codes of the entries the plan lacks come last under `unknownCodesCaption()`, their amounts
// in the totals. Empty when no entry is selected.
std::vector<AnalyticBudgetRow> buildAnalyticBudget(data::Connection& conn,
                                                   const AccountingFolder& folder,
                                                   const AnalyticBudgetRequest& request,
                                                   const QString& planPath);

// The grid as a workbook: the headings, then one line per row (amounts as numbers, the share as
// a fraction). Answers the rows written, -1 on failure.
qint64 exportAnalyticBudget(const std::vector<AnalyticBudgetRow>& rows, bool byLabel,
                            const QString& path, QString* error = nullptr);

// The grid as a printed report.
output::ReportDocument printAnalyticBudget(const std::vector<AnalyticBudgetRow>& rows,
                                           AnalyticScope scope, bool byLabel, const QString& year,
                                           const ReportFrameInfo& frame);

}  // namespace qm::accounting::reports
