#include "data/schema_tests.h"

#include <QSqlDatabase>
#include <QStringList>

#include "data/connection.h"

namespace qm::data {

bool tableExists(Connection& conn, const QString& table) {
    if (table.isEmpty())
        return false;
    // The engine finds a table whatever the case of its name; the question is about the exact
    // name, which the live schema gives back in the catalogue's spelling.
    return conn.liveTables(Db::Gestion).contains(table, Qt::CaseSensitive);
}

bool hasTable(Connection& conn, const QString& table) {
    return tableExists(conn, table);
}

bool columnExists(Connection& conn, const QString& table, const QString& column) {
    if (column.isEmpty() || !tableExists(conn, table))
        return false;
    return conn.liveColumns(table, Db::Gestion).contains(column, Qt::CaseSensitive);
}

}  // namespace qm::data
