#pragma once

#include <QPair>
#include <QString>
#include <QVariantList>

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

// Registrations of any activity that point at one of the rows of `productTable` whose Enr
// `keysSql` selects (a value list or a subquery, with its binds), through the references the
// activities declare (a show chosen, a show ticked in a subscription). Each counted once.
int productReferenceCount(data::Connection& conn, const QString& productTable,
                          const QString& keysSql, const QVariantList& binds);
int productReferenceCount(data::Connection& conn, const QString& productTable, qint64 enr);

// The same registrations as an SQL list of Enr with its binds; empty when no activity declares
// a reference to the table.
QPair<QString, QVariantList> productReferencesSql(const data::Connection& conn,
                                                  const QString& productTable,
                                                  const QString& keysSql,
                                                  const QVariantList& binds);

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
