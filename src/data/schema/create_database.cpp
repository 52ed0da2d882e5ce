#include "data/schema/create_database.h"

#include <QFile>
#include <QFileInfo>

#include "data/db_error.h"
#include "data/maintenance/database_files.h"
#include "data/password_hash.h"
#include "data/schema/upgrade.h"

namespace qm::data {

namespace {

QList<DatabaseSeeder>& seeders() {
    static QList<DatabaseSeeder> list;
    return list;
}

void seed(Connection& conn, const CreateOptions& options) {
    // Made without accounting: the settings say so (no accounting file is then expected).
    conn.exec(QStringLiteral("INSERT INTO LICENCE (LICENCE_nom, MONNAIE, QMR_sans_compta) "
                             "VALUES (?, ?, ?)"),
              {options.organisation, QStringLiteral("€"), options.withCompta ? 0 : 1});
    conn.exec(QStringLiteral("INSERT INTO LOCKED (Locked) VALUES (0)"));
    conn.exec(QStringLiteral("INSERT INTO UTILISATEURS (UTIL_code, UTIL_login, UTIL_nom, "
                             "UTIL_groupe, UTIL_pwd, UTIL_inactif, UTIL_date_creation) "
                             "VALUES (?, ?, ?, ?, ?, 0, ?)"),
              {options.adminCode, options.adminLogin.toUpper(), options.adminName, 3,
               options.adminPassword.isEmpty() ? QVariant() : hashPassword(options.adminPassword),
               QDate::currentDate()});
    for (const DatabaseSeeder& s : seeders()) s(conn);
}

void createTablesAndRows(Connection& conn, const CreateOptions& options) {
    UpgradeOptions upgrade;
    upgrade.newDatabase = true;
    const QList<UpgradeStep> plan = planUpgrade(conn, upgrade);
    Transaction tx = conn.transaction();
    conn.prepareSchemas();
    applyUpgrade(conn, plan);
    seed(conn, options);
    conn.exec(QStringLiteral("UPDATE LICENCE SET QMR_version = ?"),
              {ProgramVersion::running().text()});
    tx.commit();
}

// On a server the database exists already (made by its administrator); the tables go into its
// schemas gestion and compta, in one transaction: a failure leaves the database as it was.
std::unique_ptr<Connection> createOnServer(const DataTarget& target, const CreateOptions& options) {
    Connection::Options open;
    open.identity = options.identity;
    open.createMissing = true;
    open.withCompta = options.withCompta;
    std::unique_ptr<Connection> conn = Connection::open(target, open);
    PostgresAddress address;
    PostgresAddress::parse(target.postgresUri, &address);
    if (!conn->liveTables(Db::Gestion).isEmpty() ||
        (options.withCompta && !conn->liveTables(Db::Compta).isEmpty()))
        throw DbError(QStringLiteral("La base de données « %1 » contient déjà des tables de "
                                     "Quilmera (schémas gestion et compta).")
                          .arg(address.uri()));
    createTablesAndRows(*conn, options);
    return conn;
}

}  // namespace

namespace {
void verifySqliteIntegrity(Connection& conn, QStringList& found);
void verifyServerIntegrity(Connection& conn, QStringList& found);
}  // namespace

void registerDatabaseSeeder(DatabaseSeeder seeder) {
    seeders().append(std::move(seeder));
}

std::unique_ptr<Connection> createDatabase(const DataTarget& target, const CreateOptions& options) {
    if (target.isPostgres())
        return createOnServer(target, options);
    const QString gestion = target.gestionPath();
    const QString compta = target.comptaPath();
    if (QFileInfo::exists(gestion))
        throw DbError(QStringLiteral("La base de données « %1 » existe déjà.").arg(gestion));
    if (options.withCompta && QFileInfo::exists(compta))
        throw DbError(QStringLiteral("La base de données « %1 » existe déjà.").arg(compta));

    std::unique_ptr<Connection> conn;
    try {
        Connection::Options open;
        open.identity = options.identity;
        open.createMissing = true;
        open.withCompta = options.withCompta;
        conn = Connection::open(target, open);
        createTablesAndRows(*conn, options);
    } catch (...) {
        conn.reset();
        QFile::remove(gestion);
        if (options.withCompta)
            QFile::remove(compta);
        throw;
    }
    return conn;
}

bool verifyDatabase(Connection& conn, QStringList* problems, bool olderSchemaAllowed) {
    QStringList found;
    const SchemaState state = schemaState(conn);
    const bool older = state == SchemaState::Older || state == SchemaState::Unstamped;
    UpgradeOptions options;
    if (!olderSchemaAllowed || !older)
        for (const UpgradeStep& step : planUpgrade(conn, options))
            found << QStringLiteral("À faire : %1.").arg(step.description());
    if (const QString missing = missingAccountingProblem(conn); !missing.isEmpty())
        found << missing;

    const int settingsRows = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM LICENCE")).toInt();
    if (settingsRows != 1)
        found << QStringLiteral("La table LICENCE doit contenir une ligne (elle en contient %1).")
                     .arg(settingsRows);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM LOCKED")).toInt() < 1)
        found << QStringLiteral("La table LOCKED ne contient pas sa ligne.");
    if (state != SchemaState::Current && (!olderSchemaAllowed || !older))
        found << QStringLiteral("La version de la base (%1) n'est pas celle du programme (%2).")
                     .arg(storedVersion(conn), ProgramVersion::running().text());

    if (conn.engine() == Engine::PostgreSQL)
        verifyServerIntegrity(conn, found);
    else
        verifySqliteIntegrity(conn, found);
    if (problems)
        *problems = found;
    return found.isEmpty();
}

namespace {

void verifySqliteIntegrity(Connection& conn, QStringList& found) {
    QStringList schemas{QStringLiteral("main")};
    if (conn.isComptaOpen())
        schemas << QStringLiteral("compta");
    for (const QString& schema : schemas) {
        const QString integrity =
            conn.scalar(QStringLiteral("PRAGMA %1.integrity_check").arg(schema)).toString();
        if (integrity != QLatin1String("ok"))
            found << QStringLiteral("Contrôle d'intégrité (%1) : %2").arg(schema, integrity);
        Query fk = conn.query(QStringLiteral("PRAGMA %1.foreign_key_check").arg(schema));
        while (fk.next())
            found << QStringLiteral("Lien rompu : table %1, ligne %2 vers %3")
                         .arg(fk.value(0).toString(), fk.value(1).toString(),
                              fk.value(2).toString());
    }
}

// The server keeps its files sound itself; what can go wrong is a link it no longer checks: a
// foreign key added NOT VALID and never validated, or whose triggers were disabled, and an index
// left invalid by an interrupted build.
void verifyServerIntegrity(Connection& conn, QStringList& found) {
    const QVariantList schemas = {QStringLiteral("gestion"), QStringLiteral("compta")};
    Query unchecked = conn.query(
        QStringLiteral("SELECT DISTINCT c.relname, k.conname, k.convalidated FROM pg_constraint k "
                       "JOIN pg_class c ON c.oid = k.conrelid "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "LEFT JOIN pg_trigger t ON t.tgconstraint = k.oid AND t.tgenabled = 'D' "
                       "WHERE n.nspname IN (?, ?) AND k.contype = 'f' "
                       "AND (NOT k.convalidated OR t.oid IS NOT NULL) ORDER BY 1, 2"),
        schemas);
    while (unchecked.next())
        found << QStringLiteral("Lien non contrôlé : table %1, contrainte %2 (%3)")
                     .arg(unchecked.value(0).toString(), unchecked.value(1).toString(),
                          unchecked.value(2).toBool() ? QStringLiteral("désactivée")
                                                      : QStringLiteral("non validée"));
    Query invalid = conn.query(
        QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname IN (?, ?) AND NOT i.indisvalid ORDER BY 1"),
        schemas);
    while (invalid.next())
        found << QStringLiteral("Index inutilisable : %1").arg(invalid.value(0).toString());
}

}  // namespace

}  // namespace qm::data
