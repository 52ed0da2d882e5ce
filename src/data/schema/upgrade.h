#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/catalogue/table_def.h"
#include "data/schema/program_version.h"

namespace qm::core {
class StatusService;
}

namespace qm::data {

class Connection;

// One change the upgrade makes. The upgrade only creates and widens: it never drops or narrows.
struct UpgradeStep {
    enum class Kind { CreateTable, AddColumn, WidenColumn, CreateIndex, StoreKeys };
    Kind kind = Kind::CreateTable;
    Db db = Db::Gestion;
    QString table;
    QString column;  // AddColumn / WidenColumn / StoreKeys; CreateIndex: the indexed columns
    QStringList statements;

    QString description() const;  // French, for progress and reports
};

struct UpgradeOptions {
    // Creation of a new database makes every catalogue table; an existing one follows the
    // conditions (the media trio beside MEDIA_articles, the hidden module's tables).
    bool newDatabase = false;
    bool billetteriesEnabled = false;
};

// Compares the live schema of both databases with the catalogue: missing tables, columns and
// indexes (an index counts as there when one of the same columns in the same order is, unique
// when the catalogue's is), and on a server (SQLite keeps no sizes) text columns declared
// shorter than the catalogue's. Member numbers stored before they were kept in capitals are
// rewritten in capitals (a step per column that holds any).
QList<UpgradeStep> planUpgrade(Connection& conn, const UpgradeOptions& options = {});

enum class SchemaState { Current, Older, Newer, Unstamped };
QString storedVersion(Connection& conn);
SchemaState schemaState(Connection& conn);

// Runs the plan in one transaction, each step under a savepoint, and stamps the running version.
// All or nothing: any failure rolls everything back, stamps nothing and throws DbError.
// On a server a plan with steps needs the database to itself: refused while other workstations
// are connected, and none connects until it is done.
// A database stamped by a newer program is refused before anything is touched.
// `beforeStep` lets tests inject a failure.
void applyUpgrade(Connection& conn, const QList<UpgradeStep>& plan,
                  core::StatusService* status = nullptr,
                  const std::function<void(const UpgradeStep&)>& beforeStep = {});

// Plan and apply; answers the steps run.
QList<UpgradeStep> upgradeDatabase(Connection& conn, core::StatusService* status = nullptr,
                                   const UpgradeOptions& options = {});

}  // namespace qm::data
