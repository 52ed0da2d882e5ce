#include "data/statement.h"

namespace qm::data {

namespace {

// SQLSTATE classes of the server's refusals of a value, and what the user is told.
struct ValueRefusal {
    const char* state;
    const char* message;
};

constexpr ValueRefusal kValueRefusals[] = {
    {"22001", "Un texte est plus long que ce que son champ accepte : rien n'a été enregistré."},
    {"22003", "Un nombre dépasse les limites de son champ."},
    {"22P02", "Une valeur n'a pas la forme que son champ attend (un nombre, une date…)."},
    {"22007", "Une date ou une heure ne se lit pas."},
    {"22008", "Une date ou une heure est hors des limites permises."},
    {"22021", "Un texte contient un caractère que la base de données ne peut pas garder."},
    {"22P05", "Un texte contient un caractère que la base de données ne peut pas garder."},
};

}  // namespace

DbError statementFailure(const QSqlError& error, const QString& sql) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    const QString state = error.nativeErrorCode();
    for (const ValueRefusal& r : kValueRefusals)
        if (state == QLatin1String(r.state))
            return DbError(QString::fromUtf8(r.message), text + QLatin1Char('\n') + sql);
    return DbError(QStringLiteral("Erreur de la base de données : %1").arg(text), sql);
}

Statement::Statement(Connection& conn, const QString& sql)
    : conn_(conn), sql_(sql), query_(conn.sqlDatabase()) {
    query_.setForwardOnly(true);
    if (!query_.prepare(sql_))
        throw statementFailure(query_.lastError(), sql_);
}

void Statement::run(const QVariantList& binds) {
    const QVariantList values = storageBinds(sql_, binds, conn_.engine());
    for (int i = 0; i < values.size(); ++i) query_.bindValue(i, values[i]);
    if (!query_.exec())
        throw statementFailure(query_.lastError(), sql_);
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
