#include "data/schema/create_database.h"

#include <QFile>
#include <QFileInfo>

#include "data/db_error.h"
#include "data/password_hash.h"
#include "data/schema/upgrade.h"

namespace qm::data {

namespace {

QList<DatabaseSeeder>& seeders() {
    static QList<DatabaseSeeder> list;
    return list;
}

void seed(Connection& conn, const CreateOptions& options) {
    conn.exec(QStringLiteral("INSERT INTO LICENCE (LICENCE_nom, MONNAIE) VALUES (?, ?)"),
              {options.organisation, QStringLiteral("€")});
    conn.exec(QStringLiteral("INSERT INTO LOCKED (Locked) VALUES (0)"));
    conn.exec(QStringLiteral("INSERT INTO UTILISATEURS (UTIL_code, UTIL_login, UTIL_nom, "
                             "UTIL_groupe, UTIL_pwd, UTIL_inactif, UTIL_date_creation) "
                             "VALUES (?, ?, ?, ?, ?, 0, ?)"),
              {options.adminCode, options.adminLogin.toUpper(), options.adminName, 3,
               options.adminPassword.isEmpty() ? QVariant() : hashPassword(options.adminPassword),
               QDate::currentDate()});
    for (const DatabaseSeeder& s : seeders()) s(conn);
}

}  // namespace

void registerDatabaseSeeder(DatabaseSeeder seeder) {
    seeders().append(std::move(seeder));
}

std::unique_ptr<Connection> createDatabase(const DataTarget& target, const CreateOptions& options) {
    if (target.isPostgres())
        throw DbError(QStringLiteral(
            "La création d'une base sur un serveur PostgreSQL n'est pas disponible dans cette "
            "version."));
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
        if (!options.withCompta) {
            // Opening with createMissing attaches Compta; without accounting only Gestion is made.
            open.createMissing = false;
            QFile touch(gestion);
            if (!touch.open(QIODevice::WriteOnly))
                throw DbError(QStringLiteral("Impossible de créer « %1 ».").arg(gestion));
        }
        conn = Connection::open(target, open);
        UpgradeOptions upgrade;
        upgrade.newDatabase = true;
        const QList<UpgradeStep> plan = planUpgrade(*conn, upgrade);
        Transaction tx = conn->transaction();
        applyUpgrade(*conn, plan);
        seed(*conn, options);
        conn->exec(QStringLiteral("UPDATE LICENCE SET QMR_version = ?"),
                   {ProgramVersion::running().text()});
        tx.commit();
    } catch (...) {
        conn.reset();
        QFile::remove(gestion);
        if (options.withCompta)
            QFile::remove(compta);
        throw;
    }
    return conn;
}

bool verifyDatabase(Connection& conn, QStringList* problems) {
    QStringList found;
    UpgradeOptions options;
    for (const UpgradeStep& step : planUpgrade(conn, options))
        found << QStringLiteral("À faire : %1.").arg(step.description());

    const int settingsRows = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM LICENCE")).toInt();
    if (settingsRows != 1)
        found << QStringLiteral("La table LICENCE doit contenir une ligne (elle en contient %1).")
                     .arg(settingsRows);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM LOCKED")).toInt() < 1)
        found << QStringLiteral("La table LOCKED ne contient pas sa ligne.");
    if (schemaState(conn) != SchemaState::Current)
        found << QStringLiteral("La version de la base (%1) n'est pas celle du programme (%2).")
                     .arg(storedVersion(conn), ProgramVersion::running().text());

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
    if (problems)
        *problems = found;
    return found.isEmpty();
}

}  // namespace qm::data
