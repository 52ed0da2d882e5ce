#include "data/statement.h"

#include <QSqlError>

#include "data/db_error.h"

namespace qm::data {

namespace {

DbError failure(const QSqlQuery& q, const QString& sql) {
    QString text = q.lastError().databaseText();
    if (text.isEmpty())
        text = q.lastError().driverText();
    return DbError(QStringLiteral("Erreur de la base de données : %1").arg(text), sql);
}

}  // namespace

Statement::Statement(Connection& conn, const QString& sql)
    : conn_(conn), sql_(sql), query_(conn.sqlDatabase()) {
    query_.setForwardOnly(true);
    if (!query_.prepare(sql_))
        throw failure(query_, sql_);
}

void Statement::run(const QVariantList& binds) {
    for (int i = 0; i < binds.size(); ++i) query_.bindValue(i, toStorage(binds[i], conn_.engine()));
    if (!query_.exec())
        throw failure(query_, sql_);
}

int Statement::exec(const QVariantList& binds) {
    run(binds);
    const int affected = query_.numRowsAffected();
    query_.finish();
    return affected;
}

qint64 Statement::insert(const QVariantList& binds) {
    run(binds);
    if (!query_.next())
        throw DbError(QStringLiteral("La nouvelle ligne n'a pas reçu de numéro."), sql_);
    const qint64 id = query_.value(0).toLongLong();
    query_.finish();
    return id;
}

}  // namespace qm::data
