#include "data/connection.h"

#include <sqlite3.h>

#include <QCollator>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "data/db_error.h"

namespace qm::data {

namespace {

QString engineText(const QSqlError& e) {
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    return t;
}

// French ordering of names in lists: accents and case matter only to break ties.
int frenchCompare(void*, int lenA, const void* a, int lenB, const void* b) {
    static thread_local QCollator collator = [] {
        QCollator c{QLocale(QLocale::French, QLocale::France)};
        c.setNumericMode(true);
        return c;
    }();
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), lenA);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lenB);
    const int r = collator.compare(sa, sb);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void registerFrenchCollation(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    auto* sqlite = *static_cast<sqlite3* const*>(handle.data());
    if (sqlite)
        sqlite3_create_collation(sqlite, "FRENCH", SQLITE_UTF8, nullptr, frenchCompare);
}

QString networkFolderMessage(const QString& path) {
    return QStringLiteral(
               "Le dossier des données « %1 » est sur un partage réseau. Une base SQLite ne peut "
               "pas y être partagée sans risque de corruption : pour travailler à plusieurs "
               "postes, installez les bases sur un serveur PostgreSQL et donnez son adresse "
               "(postgresql://…) à la place du dossier des données.")
        .arg(path);
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const DataTarget& target, const Options& options) {
    if (target.isPostgres())
        throw DbError(QStringLiteral(
            "La connexion à un serveur PostgreSQL n'est pas disponible dans cette version."));

    std::unique_ptr<Connection> c(new Connection());
    c->target_ = target;
    c->identity_ = options.identity;
    c->busyTimeoutMs_ = options.busyTimeoutMs;
    c->dialect_ = Dialect::create(Engine::SQLite);

    const QString gestion = target.gestionPath();
    const QString compta = target.comptaPath();
    if (!QFileInfo(target.folder).isDir())
        throw DbError(
            QStringLiteral("Le dossier des données « %1 » est introuvable.").arg(target.folder));
    if (isOnNetworkFileSystem(target.folder))
        throw DbError(networkFolderMessage(target.folder));
    if (!options.createMissing && !QFileInfo::exists(gestion))
        throw DbError(QStringLiteral("La base de données « %1 » est introuvable.").arg(gestion));

    c->connectionName_ = QStringLiteral("qm-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    c->db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->connectionName_);
    c->db_.setDatabaseName(gestion);
    if (!c->db_.open())
        throw DbError(QStringLiteral("Impossible d'ouvrir la base de données « %1 ».").arg(gestion),
                      engineText(c->db_.lastError()));
    registerFrenchCollation(c->db_);
    c->exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    c->exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(options.busyTimeoutMs));
    // Lists read thousands of scattered rows: keep pages in memory instead of a read per page.
    c->exec(QStringLiteral("PRAGMA cache_size = -65536"));
    c->exec(QStringLiteral("PRAGMA mmap_size = 268435456"));

    // A missing Compta file means "no accounting": never attach (and so create) an empty one.
    if (options.createMissing || QFileInfo::exists(compta)) {
        c->exec(QStringLiteral("ATTACH DATABASE ? AS compta"), {compta});
        c->comptaOpen_ = true;
    }
    return c;
}

Connection::~Connection() {
    if (db_.isValid()) {
        if (depth_ > 0) {
            QSqlQuery q(db_);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        db_.close();
    }
    db_ = QSqlDatabase();
    if (!connectionName_.isEmpty())
        QSqlDatabase::removeDatabase(connectionName_);
}

namespace {

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& binds, Engine engine) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(
            QStringLiteral("Erreur de la base de données : %1").arg(engineText(q.lastError())),
            sql);
    for (const QVariant& v : binds) q.addBindValue(toStorage(v, engine));
    if (!q.exec())
        throw DbError(
            QStringLiteral("Erreur de la base de données : %1").arg(engineText(q.lastError())),
            sql);
    return q;
}

}  // namespace

int Connection::exec(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = run(db_, sql, binds, engine());
    return q.numRowsAffected();
}

Query Connection::query(const QString& sql, const QVariantList& binds) {
    return Query(run(db_, sql, binds, engine()));
}

QVariant Connection::scalar(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = run(db_, sql, binds, engine());
    return q.next() ? q.value(0) : QVariant();
}

qint64 Connection::insert(const QString& sql, const QVariantList& binds) {
    QString statement = sql;
    if (!statement.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive))
        statement += QStringLiteral(" RETURNING ") + dialect_->ident(QStringLiteral("Enr"));
    QSqlQuery q = run(db_, statement, binds, engine());
    if (!q.next())
        throw DbError(QStringLiteral("La nouvelle ligne n'a pas reçu de numéro."), sql);
    return q.value(0).toLongLong();
}

Transaction Connection::transaction() {
    begin(false);
    return Transaction(this);
}

Transaction Connection::writeTransaction() {
    begin(true);
    return Transaction(this);
}

void Connection::begin(bool immediate) {
    if (depth_ == 0) {
        try {
            exec(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        } catch (const DbError& e) {
            if (immediate)
                throw DbError(QStringLiteral("Un autre poste est en train d'enregistrer : la base "
                                             "de données n'a pas pu être réservée à temps."),
                              e.detail());
            throw;
        }
    } else {
        exec(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    }
    ++depth_;
}

void Connection::commitLevel() {
    --depth_;
    if (depth_ == 0) {
        try {
            exec(QStringLiteral("COMMIT"));
        } catch (...) {
            // A failed commit leaves nothing half-done behind.
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } else {
        exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_));
    }
}

void Connection::rollbackLevel() {
    --depth_;
    QSqlQuery q(db_);
    if (depth_ == 0) {
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(depth_));
        q.exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_));
    }
}

bool Connection::tableExists(const QString& table, Db db) {
    if (db == Db::Compta && !comptaOpen_)
        return false;
    const QString master = db == Db::Compta ? QStringLiteral("compta.sqlite_master")
                                            : QStringLiteral("main.sqlite_master");
    return scalar(QStringLiteral("SELECT 1 FROM %1 WHERE type = 'table' AND lower(name) = lower(?)")
                      .arg(master),
                  {table})
        .isValid();
}

QStringList Connection::liveColumns(const QString& table, Db db) {
    QStringList columns;
    if (db == Db::Compta && !comptaOpen_)
        return columns;
    Query q = query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"),
                    {table, db == Db::Compta ? QStringLiteral("compta") : QStringLiteral("main")});
    while (q.next()) columns << q.value(0).toString();
    return columns;
}

Transaction::Transaction(Transaction&& other) noexcept : c_(other.c_), active_(other.active_) {
    other.active_ = false;
}

Transaction::~Transaction() {
    if (active_)
        rollback();
}

void Transaction::commit() {
    if (!active_)
        return;
    active_ = false;
    c_->commitLevel();
}

void Transaction::rollback() {
    if (!active_)
        return;
    active_ = false;
    c_->rollbackLevel();
}

}  // namespace qm::data
