#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "accounting/batch_posting.h"
#include "core/money.h"
#include "payments/sepa/sepa_values.h"

namespace qm::core {
class Clock;
class MessageService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}
class QIODevice;

namespace qm::payments {

// The values of the transfer or direct-debit dialog, as typed.
struct SepaRunInput {
    QString date;  // execution or collection date
    QString bank;  // MODE_id of the chosen payment mode
    QString reference;
    QString label;
    QString target;  // full path of the file for the bank
};

// What a run sends after its commit: each member's statement by e-mail. The window provides it
// (the e-mail dialog, then its onSendEmail); the run only decides whether and to whom.
class BatchMailer {
public:
    virtual ~BatchMailer() = default;
    // Called once every question is answered, before anything is written: the statements show
    // the registrations as they stand before the batch settles them.
    virtual void prepare(const QList<qint64>& members, const QDate& date) {
        Q_UNUSED(members);
        Q_UNUSED(date);
    }
    // `members`: the OD keys of the members paid or collected, each once, in file order.
    virtual void send(const QList<qint64>& members, const QDate& date) = 0;
};

struct SepaRunContext {
    data::Connection& conn;
    core::MessageService& messages;
    const core::Clock& clock;
    BatchMailer* mailer = nullptr;  // null: no e-mail offer
};

struct SepaRunOutcome {
    enum class Status {
        Refused,    // input, sender or file values refused, or nobody to pay: nothing written
        Cancelled,  // "Non" to a question: nothing written
        Failed,     // a posting or the database failed: everything rolled back, no file
        Committed,  // postings committed (the file saved unless `fileError` says otherwise)
    };
    Status status = Status::Refused;
    QString message;  // what the user was told last
    int transactions = 0;
    core::Money total;
    QStringList skipped;  // one line per member left out, with the reason
    QString fileError;    // Committed but the target could not be written
    QString keptFile;     // where the file then stays
};

// The sender's bank data, from the payment mode chosen in the dialog.
struct SepaSender {
    sepa::SepaAccount account;
    QString creditorId;  // direct debits
};

// What a run found to write, read before anything is written.
struct SepaRunPlan {
    int transactions = 0;
    core::Money total;
    QStringList skipped;     // one line per member or registration left out, with the reason
    QString nothingToWrite;  // the message when there is no transaction
};

// The phases every SEPA run goes through, each run bringing its own parts: the dialog's values
// and the sender are checked; `plan` reads what to pay (read-only); `write` makes the file in a
// temporary file; the summary and the validation are asked; `prepare` may still end the run;
// `post` runs in one transaction whose total must be the file's; the file is saved to its target
// after the commit; then `committed`. A refusal, a "Non" or a failure writes nothing.
class SepaRunSteps {
public:
    virtual ~SepaRunSteps() = default;
    virtual bool debits() const { return false; }
    virtual SepaRunPlan plan(const QDate& date) = 0;
    // Throws sepa::SepaError on a value the bank would refuse.
    virtual void write(QIODevice& out, const sepa::SepaHeader& header,
                       const SepaSender& sender) = 0;
    // After every answer, before the transaction; a message ends the run (Cancelled).
    virtual QString prepare(const QDate& date) {
        Q_UNUSED(date);
        return QString();
    }
    // Inside the transaction; the amount posted on the bank's side. Throws
    // accounting::PostingRefused or data::DbError.
    virtual core::Money post(const QDate& date) = 0;
    virtual void committed(const QDate& date) { Q_UNUSED(date); }
};

// "Adhérent <number> <name> <first names>": how the runs' messages name a member.
QString memberCaption(const QString& number, const QString& firstNames, const QString& name);
// The selected keys above 0, each once, in selection order.
QList<qint64> distinctKeys(const QList<qint64>& selected);

// Adds a registration to a run's postings; a refusal names the registration and `who`.
void addRegistrationNamed(accounting::PaymentBatch& batch,
                          const accounting::PaymentBatch::Registration& registration,
                          const QString& who);

SepaRunOutcome RunSepaSteps(SepaRunContext& context, const SepaRunInput& input,
                            SepaRunSteps& steps);

// The credit transfer of what the council owes the members of the selected registrations
// (`selected`: ACTIVITES keys in selection order; 0 or repeated keys are passed over). One
// transaction per member: the sum of the member's positive balances on the council's share,
// each rounded to the cent. Every question is asked before anything is written; then one short
// transaction posts the batch, the file is saved to the target after the commit, and the
// e-mails are offered.
SepaRunOutcome WriteSepaCreditTransfer(SepaRunContext& context, const SepaRunInput& input,
                                       const QList<qint64>& selected);

// The direct debit of what the members of the selected registrations owe at the collection date:
// members with an authorised mandate and bank data; recurrent when the mandate has had its first
// collection, else first (a missing mandate reference is created, signed on the run's day).
SepaRunOutcome WriteSepaDirectDebit(SepaRunContext& context, const SepaRunInput& input,
                                    const QList<qint64>& selected);

}  // namespace qm::payments
