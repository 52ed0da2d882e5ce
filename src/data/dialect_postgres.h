#pragma once

#include "data/dialect.h"

namespace qm::data {

// PostgreSQL: schemas gestion (on the search path) and compta; plain identifiers are left
// unquoted so that the server folds them the same way in definitions and in queries.
class PostgresDialect : public Dialect {
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    QString ident(const QString& name) const override;
    QString tableRef(const QString& table, Db db) const override;
    QString columnType(const ColumnDef& column) const override;
    QString widenColumn(const TableDef& table, const ColumnDef& column) const override;
    QString createIndex(const TableDef& table, const IndexDef& index) const override;
    QString likeNoCase(const QString& expr) const override;
    QString monthKey(const QString& dateExpr) const override;
    QString collateFrench(const QString& expr) const override;
    QString currentTimestamp() const override;
};

}  // namespace qm::data
