#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

#include "accounting/ledger.h"
#include "activity/framework/posting.h"
#include "core/money.h"

namespace qm::data {
class PreparedStatements;
}

namespace qm::accounting {

// A posting refused with the message the user is shown (empty: the caller's own message).
using PostingRefused = activity::framework::PostingRefused;

struct EntryLine {
    QString account;
    core::Money amount;  // positive: debit; negative: credit
    QString label;
    QString piece;
    QString analytic;
    QString pointage;
    qint64 key = 0;  // the line's Enr when reserved beforehand (batches); 0: given at writing
};

// The lines one operation writes: they share year, journal, date and type, carry consecutive
// line numbers and the entry key (the Enr of the first line) and balance exactly.
struct Entry {
    QString year;
    QString journal;
    QDate date;
    QString type;           // "G" draft, "V" validated
    bool reversal = false;  // an "Ext." entry: its lines are marked reversed
    QList<EntryLine> lines;
};

// Why an entry may not be written; empty when it may: it balances exactly, has at least one line,
// and its year, journal, date and every account are set.
QString entryProblem(const Entry& entry);

// Writes the entries of one piece of work together, inside the caller's transaction: line
// numbers taken under a lock on (year, journal, month) held to the commit (SQLite: the writing
// transaction reserves the database), keys reserved, validated entries numbered in their year,
// all lines in few statements. Texts are cut to their columns.
class EntryWriter {
public:
    explicit EntryWriter(Ledger& ledger) : l_(ledger) {}

    // Checks the entry (PostingRefused with an empty message when it is unfit) and keeps it.
    int add(Entry entry);
    // Gives a key to every line of the kept entries that has none (one statement for all).
    void reserve();
    // The entry's key (its lowest Enr, the first line's unless keys were reserved beforehand)
    // and a line's Enr, once reserved or written.
    qint64 key(int entry) const;
    qint64 lineKey(int entry, int line) const;
    const Entry& entry(int handle) const { return entries_[handle]; }
    bool isEmpty() const { return entries_.size() == written_; }

    // Statements of the same work that name the written lines (their keys are known by then):
    // they go with the lines' INSERT on the server, right after it on SQLite.
    using Statements = QList<QPair<QString, QVariantList>>;
    // Writes what was kept since the last write, then what `alongside` answers.
    void write(const std::function<Statements()>& alongside = {});
    // Entries keyed by hand (the quick entries) go into any year that is not closed, whether
    // it receives the management side's postings or not.
    void setKeyedByHand(bool on) { keyedByHand_ = on; }

private:
    Ledger& l_;
    bool keyedByHand_ = false;
    QList<Entry> entries_;
    int written_ = 0;
};

// The next entry numbers of a year that receives postings (ECRITURE_numero): `count` numbers,
// the first returned, from the one numbering of validated entries (processing::EntryNumbering).
// The year's counter on DOSSIERS rises inside the caller's transaction, so the numbers stay
// continuous: a rollback gives them back. PostingRefused when the year no longer receives
// postings.
qint64 takeEntryNumbers(Ledger& ledger, const QString& year, int count);

// The line numbering of one journal in one month of one year.
struct JournalMonthKey {
    QString year;
    QString journal;
    QDate month;    // any day of the month
    int count = 0;  // the numbers wanted; 0: the numbering is only held
};

// Every writer of ECRITURES numbers its lines through the counter of their (year, journal,
// month), raised inside its transaction: `count` numbers for each key, the answer holding, in
// the order of `months`, the number before the first of them. The counters' rows stay locked to
// the commit (taken in one statement in a fixed order on the server, waiting at most the
// connection's busy time, then DbError with a French text; on SQLite the writing transaction
// reserves the database). A month without its counter yet starts after the highest number its
// lines hold.
QList<qint64> takeLineNumbers(data::PreparedStatements& sql, const QList<JournalMonthKey>& months);

// What the entry writer takes on the server in the same statement as the line numbers: keys of
// ECRITURES (in increasing order) and the entry numbers of validated entries per year (after
// the counters, as takeEntryNumbers would: a year missing from `firstEntry` no longer receives
// postings).
struct NumberingAlong {
    int keys = 0;
    QList<qint64> reserved;
    QMap<QString, int> entries;  // year: entries to number
    QHash<QString, qint64> firstEntry;
};
QList<qint64> takeLineNumbers(data::PreparedStatements& sql, const QList<JournalMonthKey>& months,
                              NumberingAlong* along);

// Brings the counters of a year up to the highest numbers its lines hold, for writers that
// number lines in bulk inside the database (the year closing), under the numbering they hold.
void raiseLineCounters(data::PreparedStatements& sql, const QString& year);

// The highest line number of a journal in a year and the calendar month of `date` (0: none).
qint64 LastJournalLine(Ledger& ledger, const QString& journal, const QDate& date,
                       const QString& year);

}  // namespace qm::accounting
