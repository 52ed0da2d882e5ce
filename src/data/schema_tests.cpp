#include "data/schema_tests.h"

#include <QSqlDatabase>
#include <QStringList>

#include "data/connection.h"

namespace qm::data {

bool tableExists(Connection& conn, const QString& table) {
    if (table.isEmpty())
        return false;
    if (!conn.tableExists(table, Db::Gestion))
        return false;
    // The engine finds a table whatever the case of its name; the question is about the exact name.
    // A server driver lists tables outside the default schema as "schema.table".
    const QStringList names = conn.sqlDatabase().tables(QSql::Tables);
    return names.contains(table, Qt::CaseSensitive) ||
           names.contains(QStringLiteral("gestion.") + table, Qt::CaseSensitive);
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
