#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "data/connection.h"
#include "data/dialect.h"
#include "rules/sql_fragment.h"

namespace qm::activity {

// How an activity measures what remains to be paid on a registration.
enum class BalanceRule {
    None,          // no balance (media library, health insurance)
    CouncilShare,  // the council pays the member: payments less TOTAL_ce
    FamilyShare,   // TOTAL_famille less the payments
};

// The rule of an activity code, compared without case (the health-insurance rows carry
// "MUTUELLE" while callers may pass "Mutuelle").
BalanceRule balanceRuleFor(const QString& code);

// Select-list items of a list over ACTIVITES: the paid total REGLEMENT_total, the balance
// REGLEMENT_reste, TOTAL_famille, TOTAL_ce, TOTAL_total and the balance again as TOTAL_reste.
// With a due date (family-share codes only), the instalments due on or after it and not paid yet
// count as paid at their due amount: the balance is what is overdue at that date.
rules::SqlFragment BuildPaymentTotalsColumns(const data::Dialect& dialect, const QString& code,
                                             const QDate& dueDate = {});
// The same counting only the payment lines that have a payment mode.
rules::SqlFragment BuildPaymentTotalsColumnsPaid(const data::Dialect& dialect, const QString& code);

// Fills entries 1 (select expression) and 3 (filter expression) of rows row to row + 3 of a
// list's column table with the family share, the council share shown, the total and the balance.
// The rows must exist; entry 2 and the others are left as they are.
void AddTotalsColumns(const data::Dialect& dialect, QList<QStringList>& columnTable, int row);

// The activity codes present in ACTIVITES, ascending, after an empty entry 0.
QStringList ListActivityTables(data::Connection& conn);

}  // namespace qm::activity
