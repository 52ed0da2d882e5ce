#include "app/startup.h"

#include <QFileInfo>
#include <QSysInfo>

#include "app/current_user.h"
#include "app/menus.h"
#include "data/db_error.h"
#include "data/instance_lock.h"
#include "data/maintenance/database_files.h"

namespace qm::app {

QString workstationName() {
    return QSysInfo::machineHostName();
}

StartupResult openDataTarget(const CommandLine& commandLine, const data::Identity& identity) {
    StartupResult r;
    const data::DataTarget target = commandLine.target();

    if (!target.isPostgres()) {
        if (!QFileInfo(target.folder).isDir()) {
            r.message = QStringLiteral(
                            "Le dossier des données « %1 » est introuvable.\n\n"
                            "Donnez au lancement le dossier des données, le nom de "
                            "base et l'extension, séparés par des virgules.")
                            .arg(target.folder);
            return r;
        }
        if (!QFileInfo::exists(target.gestionPath())) {
            r.message = QStringLiteral(
                            "La base de données « %1 » est introuvable.\n\n"
                            "Quilmera ne peut pas démarrer sans elle : vérifiez le "
                            "dossier des données, le nom de base et l'extension donnés "
                            "au lancement, ou créez la base avec quilmera-admin.")
                            .arg(target.gestionPath());
            return r;
        }
        // Every save writes beside the files: a folder that refuses it stops the start here.
        if (const QString why = data::folderWriteProblem(target.folder); !why.isEmpty()) {
            r.message = why;
            return r;
        }
        r.instanceLock = std::make_unique<data::InstanceLock>(data::InstanceLock::pathFor(target));
        QString why;
        if (!r.instanceLock->acquireShared(&why)) {
            r.message = why;
            r.instanceLock.reset();
            return r;
        }
    }

    try {
        data::Connection::Options options;
        options.identity = identity;
        r.connection = data::Connection::open(target, options);
        r.comptaFound = r.connection->isComptaOpen();
        r.settings = loadSettings(*r.connection);
    } catch (const data::DbError& e) {
        r.connection.reset();
        r.instanceLock.reset();
        r.message = e.message();
        return r;
    }
    r.ok = true;
    return r;
}

bool reopenAs(std::unique_ptr<data::Connection>& connection, const data::Identity& identity,
              QString* error) {
    const data::DataTarget target = connection->target();
    data::Connection::Options options;
    options.identity = identity;
    options.busyTimeoutMs = connection->busyTimeoutMs();
    try {
        auto next = data::Connection::open(target, options);
        connection = std::move(next);
        return true;
    } catch (const data::DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

SchemaDecision schemaDecision(data::SchemaState state, int level) {
    switch (state) {
        case data::SchemaState::Current:
            return SchemaDecision::UpToDate;
        case data::SchemaState::Newer:
            return SchemaDecision::RefuseNewer;
        default:
            return canUpgradeDatabase(effectiveLevel(level)) ? SchemaDecision::OfferUpgrade
                                                             : SchemaDecision::AskAdministrator;
    }
}

QString newerDatabaseMessage() {
    return QStringLiteral(
        "La base de données a été mise à niveau par une version plus récente de "
        "Quilmera : installez cette version sur ce poste.");
}

}  // namespace qm::app
