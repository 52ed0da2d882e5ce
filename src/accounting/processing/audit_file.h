#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include "accounting/ledger.h"
#include "accounting/processing/entry_numbering.h"
#include "core/money.h"

namespace qm::accounting::processing {

// What the user asked of the audit file of entries (FEC).
struct AuditFileRequest {
    QString year;
    QDate from, to;  // the period; an invalid bound is open
    bool drafts = false;
    bool validated = true;
    QString folder;  // where the file is written
};

// What a run will do, worked out before anything is written or asked.
struct AuditFilePlan {
    // The legal file: validated lines alone over the whole year, under the name the
    // administration expects; any other choice is a working export under another name.
    bool legal = false;
    QString path;
    QString refusal;      // non-empty: the run cannot take place, for this reason
    QStringList missing;  // lines lacking a zone the file requires (the file would be refused)
    int unnumbered = 0;   // validated lines without entry number, numbered by the run
};

struct AuditFileTotals {
    qint64 lines = 0;
    core::Money debit;
    core::Money credit;
};

// The 18 zone names of the first line, in order.
const QStringList& AuditFileZones();

AuditFilePlan PlanAuditFile(Ledger& ledger, const AuditFileRequest& request);

// Writes the file of the plan: first numbers the validated lines without number (one short
// transaction of its own, today as their validation day), then streams the lines into a file
// that replaces the target only once whole. Refused with the reason when the file cannot be
// written; the target is then left as it was.
AuditFileTotals WriteAuditFile(Ledger& ledger, const AuditFileRequest& request,
                               const AuditFilePlan& plan);

// "Exportation terminée." with the line count and the totals.
QString AuditFileMessage(const AuditFileTotals& totals);

// A zone's text in the file's ISO-8859-15 bytes: tab, CR, LF and other control characters
// become spaces, characters the code page lacks become "?".
QByteArray auditFileText(const QString& text);
// "1234,50": two decimals, comma, no sign, no grouping.
QByteArray auditFileAmount(core::Money amount);

}  // namespace qm::accounting::processing
