#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "accounting/entry_writer.h"
#include "accounting/ledger.h"
#include "accounting/ledger_accounts.h"
#include "accounting/posting_years.h"
#include "core/money.h"

namespace qm::accounting {

// A line of ECRITURES as the engine reads it back, with the date of its remittance.
struct PostedLine {
    qint64 enr = 0;
    qint64 cle = 0;
    QString year, type, journal, account, label, piece, analytic, pointage, lettering;
    QDate date, reconciliation, remittance;
    core::Money amount;
    bool reversed = false;  // ECRITURE_extourne
    // Reconciled, lettered or remitted: neither deleted nor changed by the engine.
    bool isMarked() const {
        return reconciliation.isValid() || !lettering.isEmpty() || remittance.isValid();
    }
};

// A posted entry seen from one of its lines (the reference a registration keeps).
struct PostedEntry {
    PostedLine referenced;
    QList<PostedLine> lines;  // the whole entry, first line first
    // The lines the reference owns: the whole entry, or in a shared entry the referenced line and
    // the lines written with it (up to the next line another reference points to).
    QList<PostedLine> own;
    bool exists() const { return referenced.enr != 0; }
    // The reference points into an entry that other operations share (a batch, an allocation):
    // its own part is the referenced line and its share of the entry's first (bank) line.
    bool shared() const { return exists() && referenced.enr != lines.first().enr; }
};

// The entry of line `enr`, found by its entry key; lines written before entry keys existed are
// taken from `enr` on up to the line where their running total comes back to zero.
PostedEntry ReadPostedEntry(Ledger& ledger, qint64 enr);

// ECRITURE_type of line `enr`; empty when there is none.
QString GetEntryType(Ledger& ledger, qint64 enr);
// True when line `enr` can no longer change: gone, dated outside the current folder and its
// overlap, remitted, reconciled or lettered.
bool GetEntryState(Ledger& ledger, qint64 enr);

// What became of an entry posted before, once the line that produced it is posted again.
enum class Settlement {
    Gone,       // its referenced line no longer exists: nothing is posted again
    Unchanged,  // what would be posted is what is posted: nothing to do
    Deleted,    // an open draft: deleted
    Reversed,   // frozen: an "Ext." entry written beside it
    Released,   // reversed before: nothing left to undo
};

// Settles the entry of `reference` before its line is posted again as `wanted` (null when the
// line now posts nothing). An entry is frozen, and so reversed rather than deleted, when the
// engine writes validated entries, when its first line is validated, reconciled, lettered or
// remitted, or when its year no longer receives postings. The reversal is dated `reversalDate`
// (today when invalid), in `journal` (the entry's own when empty), in the year open at that
// date; PostingRefused when there is none or an account cannot be carried into it.
Settlement SettlePostedEntry(Ledger& ledger, LedgerAccounts& accounts, const PostingYears& years,
                             EntryWriter& writer, qint64 reference, const Entry* wanted,
                             const QDate& reversalDate, const QString& journal);

// The "Ext." entry that cancels `entry` (or, for a shared reference, its own part), dated
// `date` in `year`; the reversed lines are marked. PostingRefused when an account cannot be
// carried into the year.
void ReverseEntry(Ledger& ledger, LedgerAccounts& accounts, EntryWriter& writer,
                  const PostedEntry& entry, const QString& year, const QDate& date,
                  const QString& journal);

// Removes the entry of `first` (its own part for a shared reference) and counts the lines
// removed; false when the line is gone or a line to remove is reconciled, lettered or remitted.
bool DeletePostedEntry(Ledger& ledger, qint64 first, int& counter);

// The next lettering code: "A" … "Z", "AA" … "AZ", "AAA" …
void NextLetteringCode(QString& code);
// "60,00 Db", "60,00 Cr", "0,00".
QString FormatBalance(core::Money debit, core::Money credit, const QString& format = {});
// The condition on ECRITURE_journal of the receipt journals of the payment modes whose receipt
// account is `account`, joined by " OR " with bound values appended to `binds`; empty when none.
QString ReceiptJournalsFilter(Ledger& ledger, const QString& account, QVariantList& binds);

}  // namespace qm::accounting
