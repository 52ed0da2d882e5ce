#include "data/batch_writer.h"

#include <QSqlError>

#include "data/db_error.h"
#include "data/record.h"
#include "data/statement.h"

namespace qm::data {

namespace {

// Bound values per statement: below SQLite's limit (32766) and the server's (65535).
constexpr int kMaxBinds = 30000;

}  // namespace

QSqlQuery& PreparedStatements::run(const QString& sql, const QVariantList& binds) {
    std::shared_ptr<QSqlQuery>& q = prepared_[sql];
    if (!q) {
        auto fresh = std::make_shared<QSqlQuery>(conn_.sqlDatabase());
        // The server driver reads a forward-only result row by row and the connection can run
        // nothing else meanwhile: there the rows are fetched at once.
        fresh->setForwardOnly(conn_.engine() == Engine::SQLite);
        if (!fresh->prepare(sql)) {
            prepared_.remove(sql);
            throw statementFailure(fresh->lastError(), sql);
        }
        q = std::move(fresh);
    }
    const QVariantList values = storageBinds(sql, binds, conn_.engine());
    for (int i = 0; i < values.size(); ++i) q->bindValue(i, values[i]);
    ++runs_;
    if (!q->exec())
        throw statementFailure(q->lastError(), sql);
    return *q;
}

Query PreparedStatements::query(const QString& sql, const QVariantList& binds) {
    if (conn_.engine() == Engine::SQLite) {
        // A SQLite statement whose rows are being read keeps the transaction from ending: each
        // query gets its own, finished when its reader goes (preparing costs no round trip).
        QSqlQuery q(conn_.sqlDatabase());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw statementFailure(q.lastError(), sql);
        const QVariantList values = storageBinds(sql, binds, conn_.engine());
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
        ++runs_;
        if (!q.exec())
            throw statementFailure(q.lastError(), sql);
        return Query(q);
    }
    return Query(run(sql, binds));
}

int PreparedStatements::exec(const QString& sql, const QVariantList& binds) {
    QSqlQuery& q = run(sql, binds);
    const int affected = q.numRowsAffected();
    q.finish();
    return affected;
}

QVariant PreparedStatements::scalar(const QString& sql, const QVariantList& binds) {
    QSqlQuery& q = run(sql, binds);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

QList<qint64> reserveKeys(PreparedStatements& statements, const TableDef& table, int count) {
    QList<qint64> keys;
    if (count <= 0)
        return keys;
    Connection& conn = statements.connection();
    const Dialect& d = conn.dialect();
    const QString ref = d.tableRef(table.name, table.db);
    if (conn.engine() == Engine::PostgreSQL) {
        // The identity's sequence hands out values that no other session will ever get.
        Query q = statements.query(
            QStringLiteral(
                "SELECT nextval(pg_get_serial_sequence(?, ?)) FROM generate_series(1, ?)"),
            {ref, QStringLiteral("enr"), count});
        while (q.next()) keys.append(q.value(0).toLongLong());
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    if (conn.transactionDepth() == 0)
        throw std::logic_error("keys are reserved inside a writing transaction");
    // The highest key ever given: the counter's record, or the rows when it has none yet.
    const QString schema =
        table.db == Db::Compta ? QStringLiteral("compta.") : QStringLiteral("main.");
    const qint64 last =
        statements
            .scalar(QStringLiteral("SELECT MAX(v) FROM (SELECT seq AS v FROM %1sqlite_sequence "
                                   "WHERE name = ? UNION ALL SELECT MAX(%2) FROM %3)")
                        .arg(schema, d.ident(QStringLiteral("Enr")), ref),
                    {table.name})
            .toLongLong();
    qint64& reserved = statements.reservedUpTo(table.name);
    const qint64 from = std::max(last, reserved);
    for (int i = 1; i <= count; ++i) keys.append(from + i);
    reserved = from + count;
    return keys;
}

BatchInsert::BatchInsert(PreparedStatements& statements, const TableDef& table, QStringList columns)
    : statements_(statements), table_(table), columns_(std::move(columns)) {
    for (const QString& name : columns_) {
        const ColumnDef* c = table_.column(name);
        if (!c)
            throw std::logic_error("BatchInsert: column not in the catalogue");
        defs_.append(c);
    }
}

void BatchInsert::add(const QVariantList& values) {
    if (values.size() != columns_.size())
        throw std::logic_error("BatchInsert: one value per column");
    QVariantList row;
    row.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) row.append(convertForColumn(*defs_[i], values[i]));
    rows_.append(row);
}

void BatchInsert::write(const QString& with, const QVariantList& withBinds) {
    if (rows_.isEmpty()) {
        if (!with.isEmpty())
            throw std::logic_error("BatchInsert: WITH queries without rows");
        return;
    }
    const Dialect& d = statements_.connection().dialect();
    QStringList names;
    for (const ColumnDef* c : defs_) names << d.ident(c->name);
    const QString rowMarks = QLatin1Char('(') +
                             QStringList(columns_.size(), QStringLiteral("?")).join(u',') +
                             QLatin1Char(')');
    const int perStatement = std::max(1, kMaxBinds / int(columns_.size()));
    for (int from = 0; from < rows_.size(); from += perStatement) {
        const int n = std::min(perStatement, int(rows_.size()) - from);
        const bool first = from == 0 && !with.isEmpty();
        QVariantList binds = first ? withBinds : QVariantList();
        binds.reserve(binds.size() + n * columns_.size());
        for (int i = from; i < from + n; ++i) binds += rows_[i];
        // One statement per row count: a writer that writes rows of a few sizes prepares few.
        statements_.exec((first ? with + QLatin1Char(' ') : QString()) +
                             QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                 .arg(d.tableRef(table_.name, table_.db), names.join(u','),
                                      QStringList(n, rowMarks).join(u',')),
                         binds);
    }
    rows_.clear();
}

}  // namespace qm::data
