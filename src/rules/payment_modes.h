#pragma once

#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::rules {

// Payment modes (MODES_reglement): set "1" is the receipt account of payments from members, set
// "2" the disbursement account of refunds. Choice texts give ";" before each code, so the list
// opens with an empty entry.

// Every mode code, ordered by code.
QString paymentModeList(data::Connection& conn);
// The codes whose account, label and journal of one set are all filled: set 2 when `refund`.
QString paymentModesWithSecondAccount(data::Connection& conn, bool refund);
// The account of the set ("1" or "2"); "" when no mode has that code. When `label` is given and
// the mode exists, it receives the account's label, "X" when that is empty, so that a caller that
// asks for the label never receives an empty one.
QString paymentModeAccount(data::Connection& conn, const QString& mode, const QString& set,
                           QString* label = nullptr);
// The journal of the set; "" when no mode has that code or the journal is empty.
QString paymentModeJournal(data::Connection& conn, const QString& mode, const QString& set);
// True when the mode exists and has a receipt account.
bool paymentModeHasAccount(data::Connection& conn, const QString& mode);

}  // namespace qm::rules
