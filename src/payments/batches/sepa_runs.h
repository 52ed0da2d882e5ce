#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"

namespace qm::core {
class Clock;
class MessageService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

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
