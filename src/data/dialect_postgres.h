#pragma once

#include "data/dialect.h"

namespace qm::data {

// PostgreSQL: schemas gestion (on the search path) and compta; plain identifiers are left
// unquoted so that the server folds them the same way in definitions and in queries.
// Case-insensitive columns take a nondeterministic ICU collation: equality, unique keys, foreign
// keys and grouping ignore case there, as SQLite's NOCASE does.
class PostgresDialect : public Dialect {
public:
    static constexpr const char* kNoCaseCollation = "gestion.qm_nocase";

    static constexpr const char* kFrenchCollation = "gestion.qm_french";

    // `frenchCollation`: the SQL name of what the server offers for French sorting (ours, ICU's
    // "fr-FR-x-icu", ICU's root "und-x-icu"), empty for the database's default.
    explicit PostgresDialect(QString frenchCollation = QLatin1String(kFrenchCollation))
        : frenchCollation_(std::move(frenchCollation)) {}

    Engine engine() const override { return Engine::PostgreSQL; }
    QString ident(const QString& name) const override;
    QString tableRef(const QString& table, Db db) const override;
    QString columnType(const ColumnDef& column) const override;
    QStringList createTable(const TableDef& table) const override;
    QString widenColumn(const TableDef& table, const ColumnDef& column) const override;
    QString createIndex(const TableDef& table, const IndexDef& index) const override;
    QString sameKey(const QString& a, const QString& b) const override;
    QString likeNoCase(const QString& expr) const override;
    QString monthKey(const QString& dateExpr) const override;
    QString shortDate(const QString& dateExpr) const override;
    QString collateFrench(const QString& expr) const override;
    QString currentTimestamp() const override;

    const QString& frenchCollation() const { return frenchCollation_; }
    // Set by the connection once it knows what the server offers.
    void setFrenchCollation(const QString& collation) { frenchCollation_ = collation; }
    // The schema that holds the tables of a database.
    static QString schemaOf(Db db) {
        return db == Db::Compta ? QStringLiteral("compta") : QStringLiteral("gestion");
    }

private:
    QString frenchCollation_;
};

}  // namespace qm::data
