#include "data/schema/upgrade.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include "core/services/status_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/dialect_postgres.h"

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
        case Kind::CreateIndex:
            return QStringLiteral("Création de l'index sur %1 de la table %2").arg(column, table);
        case Kind::StoreKeys:
            return QStringLiteral(
                       "Numéros d'adhérent de la colonne %1 de la table %2 mis en "
                       "majuscules")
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

// The live indexes of a table: the columns of each, in order and in lower case, and whether it
// is unique.
struct LiveIndex {
    QStringList columns;
    bool unique = false;
};

QList<LiveIndex> liveIndexes(Connection& conn, const QString& table, Db db) {
    QMap<QString, LiveIndex> byName;
    if (conn.engine() == Engine::PostgreSQL) {
        Query q = conn.query(
            QStringLiteral("SELECT c.relname, i.indisunique, a.attname FROM pg_index i "
                           "JOIN pg_class t ON t.oid = i.indrelid "
                           "JOIN pg_namespace n ON n.oid = t.relnamespace "
                           "JOIN pg_class c ON c.oid = i.indexrelid "
                           "CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY "
                           "AS k(attnum, position) "
                           "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                           "WHERE n.nspname = ? AND lower(t.relname) = lower(?) "
                           "ORDER BY c.relname, k.position"),
            {PostgresDialect::schemaOf(db), table});
        while (q.next()) {
            LiveIndex& index = byName[q.value(0).toString()];
            index.unique = q.value(1).toBool();
            index.columns << q.value(2).toString().toLower();
        }
    } else {
        const QString schema = db == Db::Compta ? QStringLiteral("compta") : QStringLiteral("main");
        Query q = conn.query(
            QStringLiteral("SELECT il.name, il.\"unique\", ii.name FROM pragma_index_list(?, ?) "
                           "AS il, pragma_index_info(il.name, ?) AS ii ORDER BY il.name, ii.seqno"),
            {table, schema, schema});
        while (q.next()) {
            LiveIndex& index = byName[q.value(0).toString()];
            index.unique = q.value(1).toLongLong() != 0;
            index.columns << q.value(2).toString().toLower();
        }
    }
    return byName.values();
}

bool hasIndex(const QList<LiveIndex>& live, const IndexDef& index) {
    QStringList wanted;
    for (const QString& c : index.columns) wanted << c.toLower();
    for (const LiveIndex& l : live)
        if (l.columns == wanted && (l.unique || !index.unique))
            return true;
    return false;
}

// Member-number columns that still hold a value not in capitals (typed before they were kept so).
bool holdsLowerCaseKeys(Connection& conn, const TableDef& table, const ColumnDef& column) {
    const Dialect& d = conn.dialect();
    const QString col = d.ident(column.name);
    return conn
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL AND %2 <> upper(%2)%3 "
                               "LIMIT 1")
                    .arg(d.tableRef(table.name, table.db), col,
                         conn.engine() == Engine::PostgreSQL ? QStringLiteral(" COLLATE \"C\"")
                                                             : QStringLiteral(" COLLATE BINARY")))
        .isValid();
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
            if (column.upperCaseKey && live.contains(name) &&
                holdsLowerCaseKeys(conn, table, column))
                plan.append({UpgradeStep::Kind::StoreKeys, db, table.name, column.name, {}});
        }
        const QList<LiveIndex> indexes = liveIndexes(conn, table.name, db);
        // Columns missing from the table are added by the steps before these.
        for (const IndexDef& index : table.indexes)
            if (!hasIndex(indexes, index))
                plan.append({UpgradeStep::Kind::CreateIndex,
                             db,
                             table.name,
                             index.columns.join(QStringLiteral(", ")),
                             {dialect.createIndex(table, index)}});
    }
}

// Rewrites the column's values in capitals, row by row (the engines' own upper() does not fold
// the same letters as the program does).
void storeKeys(Connection& conn, const UpgradeStep& step) {
    const TableDef* table = Catalogue::instance().table(step.table, step.db);
    const ColumnDef* column = table ? table->column(step.column) : nullptr;
    if (!column)
        return;
    const Dialect& d = conn.dialect();
    const QString ref = d.tableRef(table->name, table->db);
    const QString col = d.ident(column->name);
    const QString enr = d.ident(QStringLiteral("Enr"));
    QList<QPair<qint64, QString>> changes;
    Query q =
        conn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL").arg(enr, col, ref));
    while (q.next()) {
        const QString stored = q.value(1).toString();
        const QString wanted = stored.toUpper();  // as the record layer stores them
        if (wanted != stored)
            changes.append({q.value(0).toLongLong(), wanted});
    }
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(ref, col, enr);
    for (const auto& [key, value] : changes) conn.exec(update, {value, key});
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
    const QString stamp = storedVersion(conn);
    const ProgramVersion stored = ProgramVersion::parse(stamp);
    // A stamp that does not read may come from any program: never stamped over, as a newer one.
    if (!stored.isValid())
        return stamp.trimmed().isEmpty() ? SchemaState::Unstamped : SchemaState::Newer;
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
            try {
                for (const QString& sql : step.statements) conn.exec(sql);
                if (step.kind == UpgradeStep::Kind::StoreKeys)
                    storeKeys(conn, step);
            } catch (const DbError& e) {
                throw DbError(step.description() + QStringLiteral(" : ") + e.message(), e.detail());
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
