#pragma once

#include <QString>
#include <memory>

#include "app/app_settings.h"
#include "app/command_line.h"
#include "data/connection.h"
#include "data/schema/upgrade.h"

namespace qm::data {
class InstanceLock;
}  // namespace qm::data

namespace qm::app {

inline const QString kConfigurationTitle = QStringLiteral("Vérification de la Configuration");

// The databases of this run, open for the whole run.
struct StartupResult {
    bool ok = false;
    // Why the program cannot start (shown titled kConfigurationTitle, then the program ends).
    QString message;
    std::unique_ptr<data::Connection> connection;
    std::unique_ptr<data::InstanceLock> instanceLock;
    AppSettings settings;
    bool comptaFound = false;
};

// The computer's name, recorded with every change.
QString workstationName();

// Opens the databases named by the command line, takes this instance's shared lock on the data
// folder and loads the settings. Without a Gestion database the program does not start: it says
// where it looked and how to make one (no login is ever taken without a users table).
StartupResult openDataTarget(const CommandLine& commandLine, const data::Identity& identity);

// Opens the connection again in the name of the user who logged in (stamps and lock messages
// carry it). False with the cause.
bool reopenAs(std::unique_ptr<data::Connection>& connection, const data::Identity& identity,
              QString* error);

// What the start does about the schema: nothing, offer the upgrade (levels 3, 4 and 10), tell
// the user to ask an administrator, or refuse a database of a newer program.
enum class SchemaDecision { UpToDate, OfferUpgrade, AskAdministrator, RefuseNewer };
SchemaDecision schemaDecision(data::SchemaState state, int level);
QString newerDatabaseMessage();

}  // namespace qm::app
