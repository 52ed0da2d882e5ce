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
    enum class Kind { CreateTable, AddColumn, WidenColumn };
    Kind kind = Kind::CreateTable;
    Db db = Db::Gestion;
    QString table;
    QString column;  // AddColumn / WidenColumn
    QStringList statements;

    QString description() const;  // French, for progress and reports
};

struct UpgradeOptions {
    // Creation of a new database makes every catalogue table; an existing one follows the
    // conditions (the media trio beside MEDIA_articles, the hidden module's tables).
    bool newDatabase = false;
    bool billetteriesEnabled = false;
};

// Compares the live schema of both databases with the catalogue: missing tables and columns, and
// on a server (SQLite keeps no sizes) text columns declared shorter than the catalogue's.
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
