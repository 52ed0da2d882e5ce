#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "rules/activity_registry/activity_descriptor.h"
#include "rules/sql_fragment.h"

namespace qm::core {
class StatusService;
}
namespace qm::data {
class Connection;
class Dialect;
}  // namespace qm::data

namespace qm::rules {

// A text expression made of the pieces of a description line (rules/activity_registry): columns,
// dates as "dd/MM/yy", constant texts, whole counts and participants' names, joined with a Null
// piece counting as empty.
QString composeRecapPieces(const data::Dialect& dialect, const QList<RecapPiece>& pieces);

// The distinct activity codes of the registrations, in the database's order; reading stops
// quietly at a database error and keeps the codes read so far.
QStringList ListActivityTables(data::Connection& conn);

// One query listing registrations of every activity present in ACTIVITES in one row shape, for the
// members' activity history and ledger. Columns, in order: ACTIVITE_matricule, OD_nom, OD_prenoms,
// PIECE, activite (the activity's label), date_debut, date_fin, libelle (the description line),
// commission, analytique, points, fr ("F", "R", "X" or ""), ALLOCATION_n_1, the six payment
// columns of BuildPaymentTotalsColumns, allocation and Enr. Empty dates and numbers are Null.
//
// `filter` is a condition on ACTIVITES and OD columns (with its bound values), added to every
// activity's part; `dueDate`, when valid, counts unpaid instalments due on or after it as paid.
// Codes are recognised without case; a code the history does not know adds nothing, and when none
// is known the fragment is empty (open nothing). `status`, when given, steps once per code.
SqlFragment memberHistoryQuery(data::Connection& conn, const SqlFragment& filter,
                               const QDate& dueDate = {}, core::StatusService* status = nullptr);

}  // namespace qm::rules
