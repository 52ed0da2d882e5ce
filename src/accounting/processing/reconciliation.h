#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include "accounting/ledger.h"
#include "accounting/processing/entry_numbering.h"
#include "core/money.h"
#include "output/document.h"

namespace qm::accounting::processing {

// A line of the bank account up to the statement's day, pointed or not.
struct ReconciliationEntry {
    qint64 enr = 0;
    QDate date;
    core::Money amount;  // positive: money received
    QString piece;
    QString label;
    QDate mark;  // ECRITURE_rapprochement as loaded
    bool pointed = false;
};

// A line of the statement that is not in the books, signed as the bank sees it: positive when
// the bank debited the account (money out).
struct StatementLine {
    QDate date;
    core::Money amount;
    QString label;
};

struct ReconciliationLoad {
    core::Money book;                    // the account's balance at the day, every line counted
    QList<ReconciliationEntry> entries;  // by date, line number, piece, label
    QList<StatementLine> statement;      // the pending statement lines as last saved
};

// The accounts of `year` reconciled with bank statements (COMPTE_id, COMPTE_intitule).
QList<QPair<QString, QString>> ReconciledAccounts(Ledger& ledger, const QString& year);

// The lines of the working year's `account` dated up to `day` that are not pointed in an
// earlier reconciliation: those pointed on `day` come pointed, those pointed later unpointed.
ReconciliationLoad LoadReconciliation(Ledger& ledger, const QString& account, const QDate& day);

// The figures of a reconciliation: F is zero when every difference between the books and the
// statement is explained by an unpointed line, a statement line or an entry to post.
struct ReconciliationFigures {
    core::Money book;        // B
    core::Money statement;   // S
    core::Money difference;  // B - S
    core::Money unpointed;   // U
    core::Money notPosted;   // N
    core::Money final;       // F = (B - S) - (U + N)
};
ReconciliationFigures ComputeReconciliation(core::Money book, core::Money statement,
                                            const QList<ReconciliationEntry>& entries,
                                            const QList<StatementLine>& lines,
                                            core::Money pendingPosts);

// A statement line is kept when dated and holding an amount.
bool IsValidStatementLine(const StatementLine& line);

struct ReconciliationSave {
    QString account;
    QDate day;
    core::Money statementBalance;
    core::Money pendingPosts;  // debit less credit of the entries to post not transferred yet
    QList<ReconciliationEntry> entries;
    QList<StatementLine> statement;
};

// Saves a reconciliation in one transaction of its own, which computes the final balance again
// from the stored lines and refuses (Refused, nothing written) unless it is zero: the pointed
// lines take the day as mark; the unpointed ones lose a mark of that day only, so that the marks
// of later reconciliations stay; the account's statement lines are replaced by the valid ones.
void SaveReconciliation(Ledger& ledger, const ReconciliationSave& save);

// A statement operation to post into the bank's reconciliation journal.
struct PostingRow {
    QDate date;
    QString account;  // the counterpart
    core::Money debit, credit;
    QString piece, analytic, label;
    bool hasAmount() const { return !debit.isZero() || !credit.isZero(); }
};

// Why the rows may not be transferred, naming the first faulty row ("Ligne 1 : …"); empty when
// they may.
QString CheckPostingRows(Ledger& ledger, const QString& bankAccount, const QList<PostingRow>& rows);

// Transfers the rows into the reconciliation journal of the bank account, one two-line draft
// entry each, the bank line pointed on the day, with the pointing of `save` (not its statement
// lines), in one transaction of its own that checks the rows again. Answers the entries written.
int TransferPostings(Ledger& ledger, const ReconciliationSave& save, const QList<PostingRow>& rows);

// The printed reconciliation statement: the figures and the lines left unpointed.
output::Document ReconciliationStatementDocument(const QString& year, const QString& account,
                                                 const QString& title, const QString& dayText,
                                                 const ReconciliationFigures& figures,
                                                 const QList<ReconciliationEntry>& entries);

}  // namespace qm::accounting::processing
