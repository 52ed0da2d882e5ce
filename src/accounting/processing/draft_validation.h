#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "accounting/ledger.h"
#include "accounting/processing/entry_numbering.h"
#include "core/money.h"

namespace qm::accounting::processing {

// One journal in one month of the year that still holds draft lines ("B" keyed, "G" generated).
struct JournalMonth {
    QDate month;      // the month's first day
    QString journal;  // ECRITURE_journal
    QString label;    // JOURNAUX_libelle; empty when the journal is unknown in the year
    int lines = 0;
    core::Money debit;   // sum of the positive amounts
    core::Money credit;  // sum of the negative amounts, sign reversed
    core::Money balance() const { return debit - credit; }
};

// The journal-months of `year` holding drafts dated from `start` to `end`, by month then journal
// label. Drafts of a journal unknown in the year are listed too (empty label): their validation
// is refused, so they must show.
QList<JournalMonth> LoadJournalMonths(Ledger& ledger, const QString& year, const QDate& start,
                                      const QDate& end);

// The chosen journal-months, as (journal, month's first day).
struct DraftSelection {
    QString year;
    QDate start, end;  // the year's first and last days: nothing outside is validated
    QList<QPair<QString, QDate>> journalMonths;
};

// Why the drafts of the selection may not be validated, one French line per fault (capped, the
// last line telling how many more): an unbalanced journal-month or entry (an entry is the lines
// of one key; lines without a key group by journal, date and piece), a line on an account or
// journal unknown in the year, a line without piece or label. Empty: they may.
QStringList CheckDrafts(Ledger& ledger, const DraftSelection& selection);

struct ValidationOutcome {
    int lines = 0;
    int entries = 0;
};

// Validates the drafts of the selection in one transaction of its own: checks them again (Refused
// with the list of faults, nothing written), makes them "V", dated `day` as validation date, and
// numbers their entries after the year's last number in (date, key) order. Ask before calling.
ValidationOutcome ValidateDrafts(Ledger& ledger, const DraftSelection& selection, const QDate& day);

}  // namespace qm::accounting::processing
