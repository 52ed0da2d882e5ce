#pragma once

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "data/catalogue/table_def.h"
#include "data/connection.h"
#include "data/query.h"

namespace qm::data {

// Statements prepared once per connection and run again with new values: on the server a run is
// then one round trip (a statement prepared for one run costs three: prepare, execute, release).
// Writers that run the same statements for many rows keep one cache for their connection. It
// counts its runs, so that a benchmark can tell the round trips a piece of work costs.
class PreparedStatements {
public:
    explicit PreparedStatements(Connection& conn) : conn_(conn) {}
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    Connection& connection() { return conn_; }
    // Runs a query; its rows are read before the same statement runs again (on SQLite before
    // the transaction ends).
    Query query(const QString& sql, const QVariantList& binds = {});
    // Runs a statement; returns the rows affected.
    int exec(const QString& sql, const QVariantList& binds = {});
    // First column of the first row; invalid when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});

    // Statements run since the cache was made (or since resetRuns).
    qint64 runs() const { return runs_; }
    void resetRuns() { runs_ = 0; }

    // SQLite: the highest key reserved for a table in this transaction, so that two reservations
    // before the rows are written do not hand out the same keys.
    qint64& reservedUpTo(const QString& table) { return reserved_[table]; }

private:
    QSqlQuery& run(const QString& sql, const QVariantList& binds);

    Connection& conn_;
    QHash<QString, qint64> reserved_;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
    qint64 runs_ = 0;
};

// The next `count` keys of a table's counter, taken now and never given again, in increasing
// order. Rows inserted with them keep that order, whatever other workstations insert meanwhile.
// On SQLite the caller holds a writing transaction (which reserves the database), so nobody else
// can take the same keys before it commits.
QList<qint64> reserveKeys(PreparedStatements& statements, const TableDef& table, int count);

// Many rows of one table written with few statements: multi-row INSERTs of as many rows as the
// engines' limit on bound values allows, each prepared once. Values are given in the order of the
// columns named at construction and converted as the columns convert them (a text longer than its
// column is refused: writers cut what they may cut before adding it).
class BatchInsert {
public:
    BatchInsert(PreparedStatements& statements, const TableDef& table, QStringList columns);

    void add(const QVariantList& values);
    int size() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    // Writes the rows added so far and forgets them. `with` (the server's data-modifying WITH
    // queries, "WITH a AS (UPDATE …)") goes before the first INSERT, its values first: other
    // statements of the same work travel with the rows.
    void write(const QString& with = {}, const QVariantList& withBinds = {});

private:
    PreparedStatements& statements_;
    const TableDef& table_;
    QStringList columns_;
    QList<const ColumnDef*> defs_;
    QList<QVariantList> rows_;
};

}  // namespace qm::data
