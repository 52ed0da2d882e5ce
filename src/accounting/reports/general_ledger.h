#pragma once

#include "accounting/ledger.h"
#include "accounting/reports/report_amounts.h"
#include "accounting/reports/report_filter.h"
#include "accounting/reports/report_frame.h"

namespace qm::accounting::reports {

struct GeneralLedgerRequest {
    AccountKind kind = AccountKind::General;
    QDate from{}, to{};
    bool draft = true, validated = true;
    QString first{}, last{};        // account range
    bool groupLettered = false;     // "Ecritures lettrées"
    bool groupRemittances = false;  // "Remises de chèques"
    bool groupReconciled = false;   // "Ecritures rapprochées"
    QString receiptAccount{};       // the account of the cheques to remit
    bool toc = true;                // "Sommaire des comptes"
    bool pagePerAccount = false;    // "Une page par compte"
};

// One row of the general-ledger selection. `kind` tells a line from a grouped line.
struct LedgerRow {
    enum class Kind { Line, Lettered, Remittance, Reconciliation, Suppliers, Customers };
    Kind kind = Kind::Line;
    QString account;
    QString label;         // the account's name; empty when the account is missing
    bool missing = false;  // the line's account is not in the year's chart
    QString type;
    QDate date;
    QString journal, piece, text;
    Money debit, credit;
};

// The label under which a line whose account the year's chart lacks is printed.
QString missingAccountLabel();

// Reads the selection in the printed order (account, date, piece), row by row; `observer`
// may stop the run. Answers the rows read.
qint64 readGeneralLedger(data::Connection& conn, const AccountingFolder& folder,
                         const GeneralLedgerRequest& request,
                         const std::function<void(const LedgerRow&)>& visit,
                         const RowObserver& observer = {});

// The printed ledger; no document when the selection is empty.
output::ReportDocument printGeneralLedger(data::Connection& conn, const AccountingFolder& folder,
                                          const GeneralLedgerRequest& request,
                                          const ReportFrameInfo& frame,
                                          const RowObserver& observer = {});

// The selection as an .xlsx workbook, ordered by account: account, name, type, date
// ("yyyyMMdd"), journal, piece, label, debit, credit. Answers the rows written (0: no file).
qint64 exportGeneralLedger(data::Connection& conn, const AccountingFolder& folder,
                           const GeneralLedgerRequest& request, const QString& path,
                           QString* error = nullptr);

}  // namespace qm::accounting::reports
