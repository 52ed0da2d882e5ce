#pragma once

#include <QString>

namespace qm::core {
class MessageService;
}
namespace qm::data {
class Connection;
}

namespace qm::rules {

// Registrations of the activity (any state; codes without case) that point to the product row
// `productEnr` of `productTable`. Registrations of other activities with the same ACTIVITE_id do
// not count. Throws std::invalid_argument for a table the catalogue does not hold.
int productRegistrationCount(data::Connection& conn, const QString& productTable,
                             const QString& activityCode, const QString& productEnr);

// The refusal shown when registrations still use a product (count above 0).
QString productInUseMessage(int count);

// True when no registration of the activity uses the product; otherwise shows the refusal (an
// error box closing itself after 30 seconds) and answers false.
bool canDeleteProduct(data::Connection& conn, core::MessageService* messages,
                      const QString& productTable, const QString& activityCode,
                      const QString& productEnr);

// The guarded deletion: counts and deletes in one write transaction, so that a registration
// another workstation saves meanwhile is either counted or saved after the product is gone. True
// when the row was deleted (or was already gone); false after the refusal.
bool deleteProductIfUnused(data::Connection& conn, core::MessageService* messages,
                           const QString& productTable, const QString& activityCode,
                           const QString& productEnr);

}  // namespace qm::rules
