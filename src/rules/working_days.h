#pragma once

#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::rules {

// Working days (Monday to Friday, public holidays of JOURS_FERIES left out) from one date to
// another, both included; the from date is examined once even after the to date. 0 without a
// query when either text is no date. The holidays are read once for the whole count; a missing
// table is the caller's to test (Connection::tableExists) and reaches it as a database error.
int workingDaysBetween(data::Connection& conn, const QString& from, const QString& to);

}  // namespace qm::rules
