#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "data/connection.h"
#include "data/dialect.h"
#include "rules/balances.h"
#include "rules/sql_fragment.h"

namespace qm::activity {

// The payment columns of a list over ACTIVITES, one rule for every layer.
using rules::BuildPaymentTotalsColumns;
using rules::BuildPaymentTotalsColumnsPaid;

// Fills entries 1 (select expression) and 3 (filter expression) of rows row to row + 3 of a
// list's column table with the family share, the council share shown, the total and the balance.
// The rows must exist; entry 2 and the others are left as they are.
void AddTotalsColumns(const data::Dialect& dialect, QList<QStringList>& columnTable, int row);

// The activity codes present in ACTIVITES, ascending, after an empty entry 0.
QStringList ListActivityTables(data::Connection& conn);

}  // namespace qm::activity
