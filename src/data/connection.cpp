#include "data/connection.h"

#include <sqlite3.h>

#include <QCollator>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "data/dialect_postgres.h"
#include "data/maintenance/database_files.h"
#include "data/statement.h"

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

// Advisory locks of the server in the two-number form (the row and module locks use the
// one-number form, a separate key space). Every session of the program holds kSessionKey shared;
// the schema upgrade takes it exclusively; the saves of new rows take kNewRowKey.
constexpr int kAdvisorySpace = 0x516d;  // "Qm"
constexpr int kSessionKey = 1;
constexpr int kNewRowKey = 2;

// The server drops a workstation that stopped answering within about a minute: 20 s idle, then
// three probes 10 s apart, on both ends of the connection.
constexpr int kKeepaliveIdle = 20;
constexpr int kKeepaliveInterval = 10;
constexpr int kKeepaliveCount = 3;
constexpr int kConnectTimeoutSeconds = 10;

const char kLockTimeoutCode[] = "55P03";

QString connInfoValue(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString encodeNamePart(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "-_."));
}

}  // namespace

QString applicationName(const Identity& identity) {
    const QString workstation =
        identity.workstation.isEmpty() ? QSysInfo::machineHostName() : identity.workstation;
    return QStringLiteral("Quilmera ") + encodeNamePart(identity.user) + QLatin1Char('@') +
           encodeNamePart(workstation);
}

std::optional<Identity> identityFromApplicationName(const QString& name) {
    static const QLatin1String prefix("Quilmera ");
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QString rest = name.mid(prefix.size());
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    if (at < 0)
        return std::nullopt;
    // The server cuts long names: a percent sequence cut short is dropped, not misread.
    auto decode = [](QString part) {
        const qsizetype percent = part.lastIndexOf(QLatin1Char('%'));
        if (percent >= 0 && percent > part.size() - 3)
            part.truncate(percent);
        return QUrl::fromPercentEncoding(part.toLatin1());
    };
    return Identity{decode(rest.left(at)), decode(rest.mid(at + 1))};
}

std::unique_ptr<Connection> Connection::open(const DataTarget& target, const Options& options) {
    std::unique_ptr<Connection> c(new Connection());
    c->target_ = target;
    c->identity_ = options.identity;
    c->busyTimeoutMs_ = options.busyTimeoutMs;
    c->connectionName_ = QStringLiteral("qm-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (target.isPostgres())
        c->openPostgres(options);
    else
        c->openSqlite(options);
    return c;
}

void Connection::openSqlite(const Options& options) {
    dialect_ = Dialect::create(Engine::SQLite);
    const QString gestion = target_.gestionPath();
    const QString compta = target_.comptaPath();
    if (!QFileInfo(target_.folder).isDir())
        throw DbError(
            QStringLiteral("Le dossier des données « %1 » est introuvable.").arg(target_.folder));
    if (isOnNetworkFileSystem(target_.folder))
        throw DbError(networkFolderMessage(target_.folder));
    if (!options.createMissing && !QFileInfo::exists(gestion))
        throw DbError(QStringLiteral("La base de données « %1 » est introuvable.").arg(gestion));
    // Every save writes its journal beside the files: a folder or a file that refuses writing
    // is said now, not at each save. A file that is not a database is never opened (nor, by an
    // upgrade, filled with our tables).
    if (const QString why = folderWriteProblem(target_.folder); !why.isEmpty())
        throw DbError(why);
    for (const QString& file : {gestion, compta})
        if (QFileInfo::exists(file) && (!options.createMissing || QFileInfo(file).size() > 0))
            if (const QString why = databaseFileProblem(file); !why.isEmpty())
                throw DbError(why);

    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(gestion);
    if (!db_.open())
        throw DbError(QStringLiteral("Impossible d'ouvrir la base de données « %1 ».").arg(gestion),
                      engineText(db_.lastError()));
    registerFrenchCollation(db_);
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(options.busyTimeoutMs));
    // Lists read thousands of scattered rows: keep pages in memory instead of a read per page.
    exec(QStringLiteral("PRAGMA cache_size = -65536"));
    exec(QStringLiteral("PRAGMA mmap_size = 268435456"));

    // A missing Compta file means "no accounting": never attach (and so create) an empty one.
    if ((options.createMissing && options.withCompta) || QFileInfo::exists(compta)) {
        exec(QStringLiteral("ATTACH DATABASE ? AS compta"), {compta});
        comptaOpen_ = true;
    }
    if (!options.createMissing)
        checkRoles();
}

// Each file holds the database it is named after.
void Connection::checkRoles() {
    QList<QPair<Db, QString>> files{{Db::Gestion, target_.gestionPath()}};
    if (comptaOpen_)
        files.append({Db::Compta, target_.comptaPath()});
    for (const auto& [db, file] : files) {
        QString why;
        try {
            why = databaseRoleProblem(*this, db, file);
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("La base de données « %1 » est endommagée et ne peut "
                                         "pas être lue.")
                              .arg(file),
                          e.message());
        }
        if (!why.isEmpty())
            throw DbError(why);
    }
}

void Connection::openPostgres(const Options& options) {
    const QString uri = target_.postgresUri;
    PostgresAddress address;
    if (!PostgresAddress::parse(uri, &address))
        throw DbError(QStringLiteral("« %1 » n'est pas une adresse de serveur PostgreSQL "
                                     "valable (postgresql://utilisateur@serveur:port/base).")
                          .arg(uri));
    if (address.hasPassword)
        throw DbError(QStringLiteral(
            "L'adresse du serveur PostgreSQL ne doit pas contenir de mot de passe : "
            "enregistrez-le dans le fichier ~/.pgpass de chaque poste "
            "(serveur:port:base:utilisateur:mot de passe, lisible par son seul propriétaire)."));
    const QString shown = address.uri();

    QStringList connectOptions = {
        QStringLiteral("keepalives=1"),
        QStringLiteral("keepalives_idle=%1").arg(kKeepaliveIdle),
        QStringLiteral("keepalives_interval=%1").arg(kKeepaliveInterval),
        QStringLiteral("keepalives_count=%1").arg(kKeepaliveCount),
        QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds),
        QStringLiteral("application_name=") + connInfoValue(applicationName(identity_)),
    };
    if (!address.ports.isEmpty())
        connectOptions << QStringLiteral("port=") + connInfoValue(address.ports);
    // The URI's own parameters come last and so win (sslmode, other keepalive values…).
    for (const auto& [key, value] : address.parameters) {
        // The driver turns every ";" of its options into a blank.
        if (value.contains(QLatin1Char(';')))
            throw DbError(QStringLiteral("Le paramètre « %1 » de l'adresse du serveur "
                                         "PostgreSQL ne peut pas contenir de point-virgule.")
                              .arg(key));
        connectOptions << key + QLatin1Char('=') + connInfoValue(value);
    }

    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
    if (!db_.isValid())
        throw DbError(
            QStringLiteral("Le pilote PostgreSQL de Qt n'est pas installé sur ce poste "
                           "(paquet libqt6sql6-psql)."));
    db_.setHostName(address.hosts);
    db_.setDatabaseName(address.database);
    db_.setUserName(address.user);
    db_.setConnectOptions(connectOptions.join(QLatin1Char(';')));
    if (!db_.open())
        throw DbError(QStringLiteral("Impossible de se connecter à la base PostgreSQL « %1 ». "
                                     "Vérifiez l'adresse, que le serveur accepte ce poste, et que "
                                     "le mot de passe se trouve dans le fichier ~/.pgpass.")
                          .arg(shown),
                      engineText(db_.lastError()));
    // Sums of bigint come back as exact decimal text rather than as double.
    db_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    dialect_ = std::make_unique<PostgresDialect>();

    // The driver prints the server's notices ("already exists, skipping"…) on stderr.
    exec(QStringLiteral("SELECT set_config('search_path', ?, false), "
                        "set_config('client_min_messages', ?, false), "
                        "set_config('tcp_keepalives_idle', ?, false), "
                        "set_config('tcp_keepalives_interval', ?, false), "
                        "set_config('tcp_keepalives_count', ?, false)"),
         {QStringLiteral("gestion"), QStringLiteral("warning"), QString::number(kKeepaliveIdle),
          QString::number(kKeepaliveInterval), QString::number(kKeepaliveCount)});

    // A schema "exists" when it holds tables; a missing compta schema means no accounting.
    const bool hasGestion = !liveTables(Db::Gestion).isEmpty();
    const bool hasCompta = !liveTables(Db::Compta).isEmpty();
    if (options.createMissing) {
        comptaOpen_ = options.withCompta || hasCompta;
    } else {
        if (!hasGestion)
            throw DbError(QStringLiteral("La base de données « %1 » ne contient pas les tables "
                                         "de Quilmera : créez-les avec « quilmera-admin create "
                                         "%1 ».")
                              .arg(shown));
        comptaOpen_ = hasCompta;
    }
    detectCollations();

    if (!scalar(QStringLiteral("SELECT pg_try_advisory_lock_shared(?, ?)"),
                {kAdvisorySpace, kSessionKey})
             .toBool())
        throw DbError(
            QStringLiteral("Une mise à niveau de la base de données est en cours sur "
                           "un autre poste : réessayez dans quelques minutes."));
}

// French sorting: our collation (numbers in their order, as on SQLite), else ICU's French one,
// else ICU's root collation or the database's default, which the note says.
void Connection::detectCollations() {
    if (!isPostgres())
        return;
    Query q =
        query(QStringLiteral("SELECT n.nspname, c.collname FROM pg_collation c "
                             "JOIN pg_namespace n ON n.oid = c.collnamespace "
                             "WHERE (n.nspname = ? AND c.collname = ?) OR c.collname IN (?, ?)"),
              {QStringLiteral("gestion"), QStringLiteral("qm_french"),
               QStringLiteral("fr-FR-x-icu"), QStringLiteral("und-x-icu")});
    QSet<QString> found;
    while (q.next()) found.insert(q.value(1).toString());
    QString collation;
    collationNote_.clear();
    if (found.contains(QStringLiteral("qm_french"))) {
        collation = QLatin1String(PostgresDialect::kFrenchCollation);
    } else if (found.contains(QStringLiteral("fr-FR-x-icu"))) {
        collation = QStringLiteral("\"fr-FR-x-icu\"");
    } else if (found.contains(QStringLiteral("und-x-icu"))) {
        collation = QStringLiteral("\"und-x-icu\"");
        collationNote_ = QStringLiteral(
            "Le serveur PostgreSQL n'offre pas la collation française "
            "« fr-FR-x-icu » : les listes sont triées selon la "
            "collation ICU générale « und-x-icu ».");
    } else {
        collationNote_ = QStringLiteral(
            "Le serveur PostgreSQL n'offre pas de collation ICU : les "
            "listes sont triées selon la collation par défaut de la "
            "base, qui peut mal placer les lettres accentuées.");
    }
    // The same object: callers keep references to the dialect.
    static_cast<PostgresDialect&>(*dialect_).setFrenchCollation(collation);
}

void Connection::prepareSchemas() {
    if (!isPostgres())
        return;
    exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS gestion"));
    if (comptaOpen_)
        exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS compta"));
    // Accents count, case does not: SQLite's NOCASE, for codes, logins and member numbers.
    exec(
        QStringLiteral("CREATE COLLATION IF NOT EXISTS gestion.qm_nocase "
                       "(provider = icu, locale = 'und-u-ks-level2', deterministic = false)"));
    exec(
        QStringLiteral("CREATE COLLATION IF NOT EXISTS gestion.qm_french "
                       "(provider = icu, locale = 'fr-FR-u-kn-true')"));
    detectCollations();
}

void Connection::claimExclusiveAccess() {
    if (!isPostgres())
        return;
    if (depth_ == 0)
        throw DbError(QStringLiteral("L'accès exclusif demande une transaction en cours."));
    const bool alone = scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(?, ?)"),
                              {kAdvisorySpace, kSessionKey})
                           .toBool();
    QStringList others;
    Query q = query(QStringLiteral("SELECT application_name FROM pg_stat_activity "
                                   "WHERE datname = current_database() AND pid <> "
                                   "pg_backend_pid() AND starts_with(application_name, ?) "
                                   "ORDER BY backend_start"),
                    {QStringLiteral("Quilmera ")});
    while (q.next()) {
        const std::optional<Identity> who = identityFromApplicationName(q.value(0).toString());
        if (who)
            others << QStringLiteral("%1 sur %2").arg(who->user, who->workstation);
    }
    if (alone && others.isEmpty())
        return;
    QString text = QStringLiteral(
        "La mise à niveau demande l'accès exclusif à la base de données : quittez Quilmera sur "
        "les autres postes, puis recommencez.");
    if (!others.isEmpty())
        text += QStringLiteral("\n\nPostes connectés : ") + others.join(QStringLiteral(", "));
    throw DbError(text);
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

QSqlQuery Connection::run(const QString& sql, const QVariantList& binds) {
    QSqlQuery q(db_);
    // The server driver reads a forward-only result row by row and the connection can run
    // nothing else meanwhile: there the rows are fetched at once.
    q.setForwardOnly(!isPostgres());
    bool ok = true;
    if (binds.isEmpty() && isPostgres()) {
        // The server cannot prepare DDL, BEGIN or SET; they never carry values. (SQLite keeps
        // the prepared path: its direct one holds locks differently between connections.)
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : storageBinds(sql, binds, engine())) q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) {
        lastErrorCode_ = q.lastError().nativeErrorCode();
        if (isPostgres() && depth_ > 0)
            aborted_ = true;
        throw statementFailure(q.lastError(), sql);
    }
    return q;
}

int Connection::exec(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = run(sql, binds);
    return q.numRowsAffected();
}

Query Connection::query(const QString& sql, const QVariantList& binds) {
    return Query(run(sql, binds));
}

QVariant Connection::scalar(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = run(sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

qint64 Connection::insert(const QString& sql, const QVariantList& binds) {
    QString statement = sql;
    if (!statement.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive))
        statement += QStringLiteral(" RETURNING ") + dialect_->ident(QStringLiteral("Enr"));
    QSqlQuery q = run(statement, binds);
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

namespace {

DbError anotherSaveRunning(const QString& detail) {
    return DbError(QStringLiteral("Un autre poste est en train d'enregistrer : la base de données "
                                  "n'a pas pu être réservée à temps."),
                   detail);
}

}  // namespace

void Connection::begin(bool newRowSave) {
    if (depth_ == 0) {
        ++transactionSerial_;
        if (isPostgres()) {
            exec(QStringLiteral("BEGIN"));
            ++depth_;
            aborted_ = false;
            if (newRowSave)
                lockNewRowSaves();
            return;
        }
        // Every transaction here writes: reserving the database at BEGIN makes it wait (at most
        // the busy timeout) for another writer, where a deferred one that has read is refused at
        // once when it comes to write.
        try {
            exec(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (const DbError& e) {
            // SQLITE_BUSY, or one of its extended codes: the busy timeout ran out.
            if ((lastErrorCode_.toInt() & 0xff) == 5)
                throw anotherSaveRunning(e.detail());
            throw;
        }
    } else {
        exec(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    }
    ++depth_;
}

// Server: the transaction just begun waits for the other saves of new rows, at most the busy
// timeout (lock_timeout holds for the rest of the save too: nothing in it waits forever).
void Connection::lockNewRowSaves() {
    try {
        if (busyTimeoutMs_ > 0) {
            exec(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
                 {QStringLiteral("%1ms").arg(busyTimeoutMs_)});
            exec(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"),
                 {kAdvisorySpace, kNewRowKey});
        } else if (!scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(?, ?)"),
                           {kAdvisorySpace, kNewRowKey})
                        .toBool()) {
            lastErrorCode_ = QLatin1String(kLockTimeoutCode);
            throw DbError(QString());
        }
    } catch (const DbError& e) {
        const bool timedOut = lastErrorCode_ == QLatin1String(kLockTimeoutCode);
        rollbackLevel();
        if (timedOut)
            throw anotherSaveRunning(e.detail());
        throw;
    }
}

void Connection::commitLevel() {
    --depth_;
    if (depth_ == 0) {
        // The server answers COMMIT of a failed transaction by rolling it back, silently.
        if (aborted_) {
            aborted_ = false;
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
            throw DbError(
                QStringLiteral("L'enregistrement est annulé : une opération avait "
                               "échoué pendant la transaction."));
        }
        try {
            exec(QStringLiteral("COMMIT"));
        } catch (...) {
            // A failed commit leaves nothing half-done behind.
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
            aborted_ = false;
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
    aborted_ = false;
}

namespace {

// The catalogue's spelling of a name the server folded to lower case.
QString catalogueTableName(const QString& live, Db db) {
    const TableDef* def = Catalogue::instance().table(live, db);
    return def ? def->name : live;
}

QString catalogueColumnName(const QString& table, const QString& live, Db db) {
    const TableDef* def = Catalogue::instance().table(table, db);
    const ColumnDef* column = def ? def->column(live) : nullptr;
    return column ? column->name : live;
}

}  // namespace

bool Connection::tableExists(const QString& table, Db db) {
    if (db == Db::Compta && !comptaOpen_)
        return false;
    if (isPostgres())
        return scalar(QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                     "c.relnamespace WHERE n.nspname = ? AND c.relkind IN ('r', "
                                     "'p') AND lower(c.relname) = lower(?)"),
                      {PostgresDialect::schemaOf(db), table})
            .isValid();
    const QString master = db == Db::Compta ? QStringLiteral("compta.sqlite_master")
                                            : QStringLiteral("main.sqlite_master");
    return scalar(QStringLiteral("SELECT 1 FROM %1 WHERE type = 'table' AND lower(name) = lower(?)")
                      .arg(master),
                  {table})
        .isValid();
}

QStringList Connection::liveTables(Db db) {
    QStringList tables;
    if (isPostgres()) {
        // Asked before the compta schema is known to hold anything: no comptaOpen_ test here.
        Query q = query(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON "
                                       "n.oid = c.relnamespace WHERE n.nspname = ? AND c.relkind "
                                       "IN ('r', 'p') ORDER BY c.relname"),
                        {PostgresDialect::schemaOf(db)});
        while (q.next()) tables << catalogueTableName(q.value(0).toString(), db);
        return tables;
    }
    if (db == Db::Compta && !comptaOpen_)
        return tables;
    const QString master = db == Db::Compta ? QStringLiteral("compta.sqlite_master")
                                            : QStringLiteral("main.sqlite_master");
    Query q = query(QStringLiteral("SELECT name FROM %1 WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite\\_%' ESCAPE '\\' ORDER BY name")
                        .arg(master));
    while (q.next()) tables << q.value(0).toString();
    return tables;
}

QStringList Connection::liveColumns(const QString& table, Db db) {
    QStringList columns;
    if (db == Db::Compta && !comptaOpen_)
        return columns;
    if (isPostgres()) {
        Query q = query(QStringLiteral("SELECT a.attname FROM pg_attribute a "
                                       "JOIN pg_class c ON c.oid = a.attrelid "
                                       "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE n.nspname = ? AND c.relkind IN ('r', 'p') AND "
                                       "lower(c.relname) = lower(?) AND a.attnum > 0 AND NOT "
                                       "a.attisdropped ORDER BY a.attnum"),
                        {PostgresDialect::schemaOf(db), table});
        while (q.next()) columns << catalogueColumnName(table, q.value(0).toString(), db);
        return columns;
    }
    Query q = query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"),
                    {table, db == Db::Compta ? QStringLiteral("compta") : QStringLiteral("main")});
    while (q.next()) columns << q.value(0).toString();
    return columns;
}

QHash<QString, int> Connection::liveTextSizes(const QString& table, Db db) {
    QHash<QString, int> sizes;
    if (!isPostgres() || (db == Db::Compta && !comptaOpen_))
        return sizes;
    Query q = query(QStringLiteral("SELECT column_name, data_type, character_maximum_length "
                                   "FROM information_schema.columns WHERE table_schema = ? AND "
                                   "lower(table_name) = lower(?)"),
                    {PostgresDialect::schemaOf(db), table});
    while (q.next()) {
        const QString type = q.value(1).toString();
        if (type == QLatin1String("text"))
            sizes.insert(q.value(0).toString().toLower(), -1);
        else if (type == QLatin1String("character varying") || type == QLatin1String("character"))
            sizes.insert(q.value(0).toString().toLower(),
                         q.value(2).isNull() ? -1 : q.value(2).toInt());
    }
    return sizes;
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
