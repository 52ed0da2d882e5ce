#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/check_failure.h"
#include "core/money.h"
#include "core/services/services.h"
#include "data/locks.h"

namespace qm::accounting {

class AccountingContext;

// A row of the journal-month list: one journal in one month of the working exercice.
struct JournalMonthRow {
    QDate month;  // its first day
    QString journal;
    QString label;
    qint64 lines = 0;
    core::Money debit;
    core::Money credit;
};

// The months of the exercice (start to the end of the overlap) times its journals by label, with
// the movements of each, read with one grouped query.
QList<JournalMonthRow> journalMonthList(AccountingContext& context);

// One line of the entry grid, its cells as the user sees them.
struct JournalLine {
    qint64 enr = 0;  // 0: a line keyed in this entry
    QString type;    // "B", "G", "V"; empty for a new line
    QString lettering;
    QString day;  // two digits
    QString account;
    QString debit;  // amounts in the "Standard" format, empty for none
    QString credit;
    QString piece;
    QString label;
    QString analytic;
    QString dueDate;  // dd/MM/yyyy
    // Kept from the load: marks the grid never shows nor writes.
    QDate reconciled;
    bool inRemittance = false;

    // Validated, generated, lettered, reconciled or remitted: never edited nor written.
    bool isProtected() const;
    // The signed amount the line holds (credit wins when both were typed), to the cent.
    core::Money amount() const;
    bool isBlank() const;
};

// The journal entry of one journal-month: opening under the journal's row lock, editing rules,
// totals, and the save by difference on Enr in one short transaction after every question.
class JournalMonthEntry {
public:
    enum class Column { Day, Account, Debit, Credit, Piece, Label, Analytic, DueDate };
    enum class Mode { Closed, Entry, View };
    struct Totals {
        core::Money debit;
        core::Money credit;
        bool balanced() const { return debit == credit && !(debit.isZero() && credit.isZero()); }
    };
    struct AccountInfo {
        bool found = false;
        QString label;
        core::Money balance;  // debit positive, the exercice's movements plus the grid's
        bool analytic = false;
        QString defaultAnalytic;
    };

    JournalMonthEntry(AccountingContext& context, core::Services services);
    ~JournalMonthEntry();

    // Opens `journal` in the month of `month` for entry (view only for a journal fed by the
    // management side or missing), after asking about unsaved lines of the one open. False when
    // nothing changed: the user kept the open entry, or gave up waiting for the journal's lock.
    bool open(const QString& journal, const QDate& month, bool forEntry);
    Mode mode() const { return mode_; }
    const QString& journal() const { return journal_; }
    const QDate& month() const { return month_; }
    bool isModified() const { return modified_; }

    QList<JournalLine>& lines() { return lines_; }
    const QList<JournalLine>& lines() const { return lines_; }
    // The loaded lines as they were read, for the save's comparison.
    const QList<JournalLine>& loaded() const { return loaded_; }

    // Whether the cell may be edited.
    bool canEdit(int row, Column column) const;
    // Writes what the user typed: amounts are evaluated (absolute, "Standard", the other side
    // emptied, empty for 0), other texts trimmed. False when the cell may not be edited.
    bool setCell(int row, Column column, const QString& text);
    // Space on a cell: the amount that balances the month, or the text of the line above.
    bool fillCell(int row, Column column);
    void appendLine();
    void insertLine(int row);
    // Removes the rows that may be removed after the question; the others stay.
    bool removeLines(const QList<int>& rows);

    Totals totals() const;
    // Day, account, an amount, a label: the first missing one.
    std::optional<Column> checkLine(int row) const;
    // The label, defaults and balance of an account, this exercice outside the month plus the
    // grid's lines on it.
    AccountInfo accountInfo(const QString& account) const;

    struct SaveResult {
        bool saved = false;
        int row = -1;  // a line that failed its check
        std::optional<Column> column;
        QString message;  // a refusal or a database failure, shown to the user
    };
    // Checks every line and the month's balance, then writes only the differences: new lines
    // numbered after the month's highest under the numbering lock, changed "B" lines updated,
    // removed "B" lines deleted; every "B" line of the month keyed by its (date, piece) group;
    // the journal's row stamped. Nothing written when anything fails.
    SaveResult save();
    // "ID_Annuler": asks about unsaved lines; Oui saves (with every check), Non drops them,
    // Annuler keeps the entry open. True when the entry is closed.
    bool cancel();
    // Before another journal-month, another exercice or the quit: the same question; true when
    // the entry may go (saved, dropped, or nothing to lose).
    bool confirmLeave();
    // Drops the entry and its lock without a question.
    void close();
    // The question's countdown (TIMEOUT_app) and the main window's quit flag: an answer of the
    // user stops a quit in progress, a "Non" left to the countdown lets it go on.
    void setQuestion(int seconds, bool* quitInProgress) {
        questionSeconds_ = seconds > 0 ? seconds : 30;
        quitInProgress_ = quitInProgress;
    }

    static QString columnKey(Column column);
    QString caption() const;

private:
    bool isManagementJournal(const QString& journal, qint64* enr) const;
    void load();
    QDate lineDate(const JournalLine& line) const;
    bool askToSave(bool* proceed);

    AccountingContext& context_;
    core::Services services_;
    Mode mode_ = Mode::Closed;
    QString journal_;
    QString journalLabel_;
    QDate month_;
    qint64 journalEnr_ = 0;
    qint64 storedCount_ = 0;
    qint64 storedSeconds_ = 0;
    QDateTime start_;
    bool modified_ = false;
    int questionSeconds_ = 30;
    bool* quitInProgress_ = nullptr;
    data::Lock lock_;
    QList<JournalLine> lines_;
    QList<JournalLine> loaded_;
};

// Holds, to the end of the caller's transaction, the numbering of one journal in one month of
// a year: its line counter, which the entry writer raises for the same numbering (on SQLite the
// writing transaction already holds the database).
void lockJournalMonthNumbering(data::Connection& conn, const QString& year, const QString& journal,
                               const QDate& month);

}  // namespace qm::accounting
