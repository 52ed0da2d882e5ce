#pragma once

#include "accounting/ledger.h"
#include "accounting/reports/report_amounts.h"
#include "accounting/reports/report_filter.h"
#include "accounting/reports/report_frame.h"

namespace qm::accounting::reports {

struct JournalsRequest {
    QDate from{}, to{};
    bool draft = true, validated = true;
    QString first{}, last{};  // journal range
    bool toc = true;          // "Edition du Sommaire des journaux"
};

// The journals, month by month and, within a month, journal by journal in the order of their
// labels: one block of lines per journal and month with its "Mouvements" total. Print and export
// select the same lines: every line of the year under the conditions, the months that overlap
// the next year included; a journal missing from JOURNAUX is printed under its code, labelled
// as missing. No document when nothing is selected.
output::ReportDocument printJournals(data::Connection& conn, const AccountingFolder& folder,
                                     const JournalsRequest& request, const ReportFrameInfo& frame,
                                     const RowObserver& observer = {});

// The same lines as one list: journal, date, account, label, piece, analytic code, lettering,
// debit, credit; by journal, date, account. Answers the rows written (0: no file, -1: failure).
qint64 exportJournals(data::Connection& conn, const AccountingFolder& folder,
                      const JournalsRequest& request, const QString& path,
                      QString* error = nullptr);

QString missingJournalLabel();

}  // namespace qm::accounting::reports
