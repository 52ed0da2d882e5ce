#pragma once

#include "accounting/reports/report_amounts.h"
#include "accounting/reports/report_filter.h"
#include "accounting/reports/report_frame.h"

namespace qm::accounting::reports {

struct MembersLedgerRequest {
    QDate from{}, to{};              // on the registrations' start dates
    QString agency1{}, agency2{};    // both: a range; one alone: that agency
    QString service1{}, service2{};  // the same on the service
    QDate scheduleDate{};            // valid: the instalments due from it count as paid
    bool unsettledOnly = false;      // "Uniquement les activités non soldées"
    bool toc = false;                // "Edition du Sommaire des Adhérents"
};

// The members' ledger: for each member (by name, then number) the registrations of every
// activity by start date, with the member's cost ("R" activities: the council's share, negated),
// the payments and the running sum of what remains; a total per member and a grand total. No
// document when nothing is selected.
output::ReportDocument printMembersLedger(data::Connection& conn,
                                          const MembersLedgerRequest& request,
                                          const ReportFrameInfo& frame,
                                          const RowObserver& observer = {});

// The agency or service line of the page frame: "Agence : A - B", "Agence : - B", or empty.
QString memberRangeLine(const QString& caption, const QString& first, const QString& last);

}  // namespace qm::accounting::reports
