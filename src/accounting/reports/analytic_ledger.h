#pragma once

#include <QList>
#include <QPair>

#include "accounting/ledger.h"
#include "accounting/reports/report_amounts.h"
#include "accounting/reports/report_filter.h"
#include "accounting/reports/report_frame.h"

namespace qm::accounting::reports {

struct AnalyticLedgerRequest {
    QDate from{}, to{};
    bool draft = true, validated = true;
    QString first{}, last{};      // analytic code range
    bool toc = true;              // "Sommaire des comptes"
    bool groupByAccount = false;  // "Regroupement par compte"
    bool pagePerCode = false;     // "Une page par compte"
};

// The (code, label) pairs of the plan, in its order, from the text of PickAnalyticCode3
// ("|code\tlabel|code\tlabel…"); a code without a label has an empty one.
QList<QPair<QString, QString>> analyticLabels(const QString& planCodes);

// What heads the block of a code the plan does not hold.
QString unknownAnalyticCodeLabel();

// The lines of the expense and income accounts that carry an analytic code, one block per code
// in code order headed by its label, account by account inside the block (each closed by its
// account row), a "Total Analytique" per block and the grand totals. Codes compare exactly. A
// line whose account the year's chart lacks is kept under its number. No document when nothing
// is selected.
output::ReportDocument printAnalyticLedger(data::Connection& conn, const AccountingFolder& folder,
                                           const AnalyticLedgerRequest& request,
                                           const QList<QPair<QString, QString>>& labels,
                                           const ReportFrameInfo& frame,
                                           const RowObserver& observer = {});

}  // namespace qm::accounting::reports
