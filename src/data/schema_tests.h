#pragma once

#include <QString>

namespace qm::data {

class Connection;

// Questions on the live schema of Gestion, asked before relying on a table or a column that an
// older database may lack. Names are compared exactly, case included; views are not tables.

bool columnExists(Connection& conn, const QString& table, const QString& column);
bool tableExists(Connection& conn, const QString& table);
// Same answer as tableExists: both names are in use.
bool hasTable(Connection& conn, const QString& table);

}  // namespace qm::data
