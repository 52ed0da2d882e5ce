#pragma once

#include "accounting/ledger.h"
#include "accounting/reports/report_amounts.h"
#include "accounting/reports/report_filter.h"
#include "accounting/reports/report_frame.h"

namespace qm::accounting::reports {

struct UnletteredRequest {
    AccountKind kind = AccountKind::General;
    QDate from{}, to{};
    bool draft = true, validated = true;
    QString first{}, last{};  // account range
    bool toc = true;          // "Edition du Sommaire des comptes"
};

// The lines of the year still waiting to be lettered (no lettering code) on the accounts that
// take lettering, account by account with a running balance and a "Total Compte"; with general
// accounts a subtotal per class after the last account of each class, every class on a new page;
// a grand total. No document when nothing is selected.
output::ReportDocument printUnletteredEntries(data::Connection& conn,
                                              const AccountingFolder& folder,
                                              const UnletteredRequest& request,
                                              const ReportFrameInfo& frame,
                                              const RowObserver& observer = {});

}  // namespace qm::accounting::reports
