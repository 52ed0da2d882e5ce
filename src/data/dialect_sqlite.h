#pragma once

#include "data/dialect.h"

namespace qm::data {

// SQLite: Compta is the attached schema "compta"; sizes are kept by the layer, not the engine;
// dates are ISO texts; French sorting through the FRENCH collation the connection registers.
class SqliteDialect : public Dialect {
public:
    Engine engine() const override { return Engine::SQLite; }
    QString ident(const QString& name) const override;
    QString tableRef(const QString& table, Db db) const override;
    QString columnType(const ColumnDef& column) const override;
    QString widenColumn(const TableDef&, const ColumnDef&) const override { return {}; }
    QString createIndex(const TableDef& table, const IndexDef& index) const override;
    QString likeNoCase(const QString& expr) const override;
    QString monthKey(const QString& dateExpr) const override;
    QString shortDate(const QString& dateExpr) const override;
    QString collateFrench(const QString& expr) const override;
    QString currentTimestamp() const override;
};

}  // namespace qm::data
