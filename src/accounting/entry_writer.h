#pragma once

#include <QDate>
#include <QList>
#include <QString>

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

    // Writes what was kept since the last write.
    void write();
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
    QDate month;  // any day of the month
};

// Every writer of ECRITURES takes the line numbers of a (year, journal, month) under this lock,
// held to the commit: on PostgreSQL a transaction advisory lock per key, all taken in one
// statement in a fixed order, waiting at most the connection's busy time (then DbError with a
// French text); nothing on SQLite, where the writing transaction reserves the database.
void lockJournalMonths(data::PreparedStatements& sql, const QList<JournalMonthKey>& months);

// The highest line number of a journal in a year and the calendar month of `date` (0: none).
qint64 LastJournalLine(Ledger& ledger, const QString& journal, const QDate& date,
                       const QString& year);

}  // namespace qm::accounting
