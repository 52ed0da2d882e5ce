#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include "accounting/entry_writer.h"
#include "accounting/ledger.h"
#include "accounting/ledger_accounts.h"
#include "accounting/posting_years.h"
#include "core/money.h"
#include "rules/activity_registry/activity_descriptor.h"

namespace qm::accounting {

// The type and number of the next payment line a writer adds to a registration: refunds "RB",
// "RB2" … "RB10" … by the highest refund number paid so far; payments "R1" … "R10", or "EC" when
// the registration is paid by instalments. Every writer of payment lines takes its type here.
struct LineType {
    QString type;
    int number = 1;
};
LineType NextLineType(Ledger& ledger, qint64 registration, bool refund);

// A run that pays or collects many registrations through one bank on one date: the credit
// transfers of refunds (REMBT, MA), the direct debits, and the transfers of loans, day camps and
// refunds. Registrations are added one by one: each gets its entry lines, its marks, its payment
// line and its till line at once. Finishing writes the bank's line for the total posted, under
// one entry per year whose first line (and key) is the bank's, so that a registration's line can
// later be taken out of it alone. A registration that cannot be posted refuses (PostingRefused):
// the caller abandons the whole run, so that the bank file and the books agree. Everything runs
// inside the caller's transaction.
class PaymentBatch {
public:
    enum class Kind { CreditTransfer, DirectDebit, LoanTransfer };
    struct Settings {
        Kind kind = Kind::CreditTransfer;
        QDate date;
        QString bank;        // MODE_id of the bank
        QString reference;   // the batch reference: the piece of every line
        QString batchLabel;  // the batch's own label
        QString bankLabel;   // the label of the bank's line
        // LoanTransfer: the line prefix, till line and marks of the activity paid.
        rules::TransferPosting transfer;
        bool keepOrderState = false;  // DirectDebit: the edition that leaves COMMANDE_etat alone
    };
    struct Registration {
        qint64 enr = 0;
        QString activity;  // ACTIVITE_table; "MA" posts the accounts of its detail lines
        QString account, accountLabel;  // the activity's account (LoanTransfer: the charge account)
        QString member;
        QString bodyAccount, bodyLabel;  // LoanTransfer: the outside body's supplier account
        core::Money amount;
        QString label;  // the line's label (LoanTransfer: without its prefix)
        QString analytic;
    };

    PaymentBatch(Ledger& ledger, const Settings& settings);

    // False when there was nothing to post (an amount of zero).
    bool add(const Registration& registration);
    // The bank lines and every line written; the run's total posted.
    core::Money finish();
    int posted() const { return posted_; }

private:
    struct YearEntry {
        int bankLine = -1;  // index in the entry
        Entry entry;
        core::Money total;
        QString bankAccount;
    };
    YearEntry& yearEntry(const QString& year);
    QString yearOf(const QString& member);

    Ledger& l_;
    Settings s_;
    PostingYears years_;
    LedgerAccounts accounts_;
    EntryWriter writer_;
    QHash<QString, YearEntry> entries_;
    QStringList order_;
    int posted_ = 0;
    QString lastMember_;
};

// The cheque-letter refund of one registration: a two-line entry (counterpart debit, bank
// credit), the registration marked as sent, a refund payment line and a till line.
// PostingRefused (with the folder warning, or empty) when it cannot be posted.
void PostChequeLetterRefund(Ledger& ledger, const QString& bank, const QDate& date,
                            const PaymentBatch::Registration& registration, const QString& piece);

// The cheque-letter refund of a multi-activity registration: one debit line per account of its
// detail lines (which must add up to the amount), the bank's credit, the marks, a refund payment
// line and a till line. `label` comes back as posted ("Rbst " and the label).
void PostMultiActivityRefund(Ledger& ledger, qint64 registration, const QDate& date,
                             const QString& mode, const QString& member, core::Money amount,
                             QString& label, const QString& piece);

}  // namespace qm::accounting
