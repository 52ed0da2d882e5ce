#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "data/catalogue/table_def.h"

namespace qm::data {

enum class Engine { SQLite, PostgreSQL };

// Everything that differs between the engines: DDL, types, expressions, identifiers.
// SQL elsewhere is portable and binds every value.
class Dialect {
public:
    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> create(Engine engine);

    virtual Engine engine() const = 0;

    // An identifier as SQL text; quoted when it must be (hyphen, reserved word, accent…).
    virtual QString ident(const QString& name) const = 0;
    // A table reference: Compta tables are qualified with the compta schema.
    virtual QString tableRef(const QString& table, Db db) const = 0;

    virtual QString columnType(const ColumnDef& column) const = 0;
    virtual QString columnDefinition(const ColumnDef& column) const;
    virtual QStringList createTable(const TableDef& table) const;  // table, indexes, keys
    virtual QString addColumn(const TableDef& table, const ColumnDef& column) const;
    // Empty when the engine keeps no declared size (SQLite: the layer enforces sizes).
    virtual QString widenColumn(const TableDef& table, const ColumnDef& column) const = 0;
    virtual QString createIndex(const TableDef& table, const IndexDef& index) const = 0;

    // expr when not Null, else 0.
    virtual QString nullToZero(const QString& expr) const;
    // Texts joined, a Null part counting as empty.
    virtual QString concat(const QStringList& parts) const;
    // Case-insensitive equality with a bound parameter: "lower(col) = lower(?)".
    virtual QString equalsNoCase(const QString& expr) const;
    // Equality of two member-number columns, as a join tests it. Both hold their one stored form
    // (capitals), so the plain comparison is exact; what users type goes through equalsNoCase.
    virtual QString sameKey(const QString& a, const QString& b) const;
    // Case-insensitive LIKE with a bound, escaped parameter (see escapeLike).
    virtual QString likeNoCase(const QString& expr) const = 0;
    static QString escapeLike(const QString& userText);  // escape char is '\'
    // "yyyyMM" key of a date column.
    virtual QString monthKey(const QString& dateExpr) const = 0;
    // "dd/MM/yy" text of a date column.
    virtual QString shortDate(const QString& dateExpr) const = 0;
    // ORDER BY term sorting texts the French way.
    virtual QString collateFrench(const QString& expr) const = 0;
    virtual QString currentTimestamp() const = 0;
    // CASE expression answering `texts[value]`, `otherwise` for anything else.
    QString caseOf(const QString& expr, const QList<QPair<int, QString>>& texts,
                   const QString& otherwise) const;
    static QString literal(const QString& fixedText);  // for fixed program texts only, never data
};

}  // namespace qm::data
