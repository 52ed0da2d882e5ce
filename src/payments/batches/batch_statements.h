#pragma once

#include <QList>
#include <QString>

#include "core/money.h"
#include "output/document.h"

namespace qm::core {
class Clock;
class MacroRunner;
class StatusService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::payments {

// What the detail statements of a batch sheet draw: the members of the selected rows, each once.
struct BatchStatementRequest {
    QList<qint64> selected;  // ACTIVITES keys in selection order; 0 (group rows) passed over
    qint64 member = 0;       // an OD key: only that member's statement; 0: every member
    QString date;            // the date as typed; empty or not a date: today
    QString sheetCaption;    // names the document
};

struct BatchStatement {
    output::Document document;
    QList<qint64> members;  // the OD keys drawn, in order
    // The first macro that failed while the rights were computed; its cells stay empty. Empty
    // when every macro ran.
    QString macroError;
};

// "Détail du virement": for each member, the header with the address, the summary of the year's
// refund rights (rate and ceiling from the organisation's macros, what was still available), the
// registrations of the transfer block by block with what is left of each ceiling, the total and
// the sentence announcing the transfer. Reads every selected registration, their detail and
// participant lines in one query each, and each member's settled registrations once.
BatchStatement BuildTransferStatement(data::Connection& conn, const core::Clock& clock,
                                      core::MacroRunner* macros,
                                      const BatchStatementRequest& request,
                                      core::StatusService* status = nullptr);

// "Détail des prélèvements": for each member, the header, then one line per selected
// registration (cost, paid, to pay, collected now, balance), the total and the sentence announcing
// the debit.
BatchStatement BuildDebitStatement(data::Connection& conn, const core::Clock& clock,
                                   const BatchStatementRequest& request,
                                   core::StatusService* status = nullptr);

// The address a direct-debit mail or statement goes to: the second address when the member asked
// for mails at work, else the first when it is not Null, else the second.
QString debitMailAddressSql();

}  // namespace qm::payments
