#include "data/schema/upgrade.h"

#include <QHash>
#include <QSet>

#include "core/services/status_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"

namespace qm::data {

QString UpgradeStep::description() const {
    switch (kind) {
        case Kind::CreateTable:
            return QStringLiteral("Création de la table %1").arg(table);
        case Kind::AddColumn:
            return QStringLiteral("Ajout de la colonne %1 à la table %2").arg(column, table);
        case Kind::WidenColumn:
            return QStringLiteral("Élargissement de la colonne %1 de la table %2")
                .arg(column, table);
    }
    return {};
}

namespace {

QSet<QString> lowerSet(const QStringList& names) {
    QSet<QString> set;
    for (const QString& n : names) set.insert(n.toLower());
    return set;
}

bool visits(Connection& conn, const TableDef& table, const UpgradeOptions& options) {
    if (options.newDatabase)
        return true;
    switch (table.condition) {
        case TableCondition::Always:
            return true;
        case TableCondition::WhenMediaArticlesExists:
            return conn.tableExists(QStringLiteral("MEDIA_articles"));
        case TableCondition::WhenBilletteriesEnabled:
            return options.billetteriesEnabled;
    }
    return true;
}

// A live text column shorter than the catalogue's; never the other way round (no narrowing).
// `liveSize`: 0 when unknown or not text, -1 when unlimited.
bool isNarrower(int liveSize, const ColumnDef& column) {
    if (liveSize <= 0)
        return false;
    if (column.type == ColumnType::Memo)
        return true;
    return column.type == ColumnType::Text && column.size > liveSize;
}

void planDatabase(Connection& conn, Db db, const UpgradeOptions& options,
                  QList<UpgradeStep>& plan) {
    const Dialect& dialect = conn.dialect();
    for (const TableDef& table : Catalogue::instance().tables(db)) {
        if (!visits(conn, table, options))
            continue;
        if (!conn.tableExists(table.name, db)) {
            plan.append(
                {UpgradeStep::Kind::CreateTable, db, table.name, {}, dialect.createTable(table)});
            continue;
        }
        // Names compare without case, as the engines do.
        const QSet<QString> live = lowerSet(conn.liveColumns(table.name, db));
        // Declared sizes: only the server keeps them (SQLite answers none).
        const QHash<QString, int> sizes = conn.liveTextSizes(table.name, db);
        for (const ColumnDef& column : table.columns) {
            if (column.type == ColumnType::Counter)
                continue;  // the key is never altered
            const QString name = column.name.toLower();
            if (!live.contains(name)) {
                plan.append({UpgradeStep::Kind::AddColumn,
                             db,
                             table.name,
                             column.name,
                             {dialect.addColumn(table, column)}});
            } else if (isNarrower(sizes.value(name, 0), column)) {
                plan.append({UpgradeStep::Kind::WidenColumn,
                             db,
                             table.name,
                             column.name,
                             {dialect.widenColumn(table, column)}});
            }
        }
    }
}

}  // namespace

QList<UpgradeStep> planUpgrade(Connection& conn, const UpgradeOptions& options) {
    QList<UpgradeStep> plan;
    planDatabase(conn, Db::Gestion, options, plan);
    if (conn.isComptaOpen())
        planDatabase(conn, Db::Compta, options, plan);
    return plan;
}

QString storedVersion(Connection& conn) {
    if (!conn.tableExists(QStringLiteral("LICENCE")))
        return {};
    const QSet<QString> live = lowerSet(conn.liveColumns(QStringLiteral("LICENCE")));
    if (!live.contains(QStringLiteral("qmr_version")))
        return {};
    return conn.scalar(QStringLiteral("SELECT QMR_version FROM LICENCE ORDER BY Enr")).toString();
}

SchemaState schemaState(Connection& conn) {
    const ProgramVersion stored = ProgramVersion::parse(storedVersion(conn));
    if (!stored.isValid())
        return SchemaState::Unstamped;
    const ProgramVersion running = ProgramVersion::running();
    if (stored == running)
        return SchemaState::Current;
    return stored < running ? SchemaState::Older : SchemaState::Newer;
}

void applyUpgrade(Connection& conn, const QList<UpgradeStep>& plan, core::StatusService* status,
                  const std::function<void(const UpgradeStep&)>& beforeStep) {
    if (schemaState(conn) == SchemaState::Newer)
        throw DbError(QStringLiteral("La base de données a été mise à niveau par une version plus "
                                     "récente du programme (%1) : cette version (%2) ne peut pas "
                                     "l'utiliser.")
                          .arg(storedVersion(conn), ProgramVersion::running().text()));

    if (status)
        status->setBusy(true);
    Transaction tx = conn.transaction();
    try {
        // Server: no other workstation works on the schema while it changes; the schemas and
        // collations the new tables use are there. A stamp alone needs neither.
        if (!plan.isEmpty()) {
            conn.claimExclusiveAccess();
            conn.prepareSchemas();
        }
        Db current = Db::Gestion;
        bool captionShown = false;
        for (qsizetype i = 0; i < plan.size(); ++i) {
            const UpgradeStep& step = plan[i];
            if (status && (!captionShown || step.db != current)) {
                current = step.db;
                captionShown = true;
                status->showProgress(
                    1, step.db == Db::Gestion
                           ? QStringLiteral("Mise à niveau de la base de données 'Gestion'")
                           : QStringLiteral("Mise à niveau de la base de données 'Compta'"));
            }
            Transaction savepoint = conn.transaction();
            if (beforeStep)
                beforeStep(step);
            for (const QString& sql : step.statements) {
                try {
                    conn.exec(sql);
                } catch (const DbError& e) {
                    throw DbError(step.description() + QStringLiteral(" : ") + e.message(),
                                  e.detail());
                }
            }
            savepoint.commit();
            if (status)
                status->showProgress(int((i + 1) * 100 / plan.size()));
        }
        // The stamp goes with the schema changes, in the same transaction.
        conn.exec(QStringLiteral("UPDATE LICENCE SET QMR_version = ?"),
                  {ProgramVersion::running().text()});
        tx.commit();
    } catch (...) {
        tx.rollback();
        if (status) {
            status->showStatusMessage();
            status->setBusy(false);
        }
        throw;
    }
    if (status) {
        status->showStatusMessage();
        status->setBusy(false);
    }
}

QList<UpgradeStep> upgradeDatabase(Connection& conn, core::StatusService* status,
                                   const UpgradeOptions& options) {
    if (schemaState(conn) == SchemaState::Newer)
        applyUpgrade(conn, {}, status);  // throws
    QList<UpgradeStep> plan = planUpgrade(conn, options);
    applyUpgrade(conn, plan, status);
    return plan;
}

}  // namespace qm::data
