#pragma once

#include <QString>

#include "core/money.h"
#include "data/connection.h"

namespace qm::ui {
class Panel;
}

namespace qm::activity {

// Holder, on the outside-body panel, of stored lines that no row of the panel can show (a tenth
// payment, a numbered refund, an instalment): its tag lists their Enr, its value their total; the
// save writes them back unchanged and the totals count them.
inline const QString kBodyCarriedKey = QStringLiteral("ORGANISME_conserve");

// Fills the deposit, payment and refund items of the outside-body panel from the registration's
// ACTIVITES_organismes lines, then refreshes the totals.
void LoadBodyPayments(data::Connection& conn, ui::Panel& body, qint64 enr);
// Rewrites the registration's outside-body lines from the panel, inside the save transaction.
void SaveBodyPayments(data::Connection& conn, qint64 enr, const ui::Panel& body);
// ORGANISME_reglements and ORGANISME_solde (with its balance state) from the panel's amounts.
void RefreshBodyPayments(ui::Panel& body);
// The amount the item of `key` should hold so that what is paid to the body reaches its cost.
core::Money BodyPaymentBalance(const ui::Panel& body, const QString& key);

}  // namespace qm::activity
