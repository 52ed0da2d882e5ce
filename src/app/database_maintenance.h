#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace qm::core {
class MessageService;
class StatusService;
}  // namespace qm::core

namespace qm::data {
class InstanceLock;
class Connection;
}  // namespace qm::data

namespace qm::app {

struct MaintenanceReport {
    bool ok = false;
    QString title;
    // What the user is told; it says what was done and what was not.
    QString message;
};

// Compaction, backup and restore of the SQLite files of the data folder.
//
// Compaction and restore need the data files to themselves: the exclusive instance lock (no
// other instance running) and no open transaction. They close the connection while the files
// are replaced and open it again. A live file is only ever replaced, by an atomic rename, by a
// copy whose integrity was verified; it is never deleted first.
class DatabaseMaintenance {
public:
    DatabaseMaintenance(std::unique_ptr<data::Connection>& conn, data::InstanceLock& lock,
                        core::StatusService* status = nullptr);

    // Rewrites each database into a copy ("<base> GestionComp<ext>", "<base> ComptaComp<ext>"),
    // verifies the copies and puts them in place of the live files.
    MaintenanceReport compact();

    // A consistent copy of both databases into a new folder "<base> Sauvegarde <date heure>" of
    // the chosen folder; other workstations may go on working meanwhile.
    MaintenanceReport backup(const QString& folder,
                             const QDateTime& when = QDateTime::currentDateTime());

    // Puts the databases of a backup folder in place of the live ones after the user confirmed.
    // The replaced files are kept as "<base> Gestion avant restauration<ext>" (and Compta).
    MaintenanceReport restore(const QString& backupFolder, core::MessageService& messages);

    // Runs on each copy before it is verified (tests damage it there).
    std::function<void(const QString& copyPath)> beforeVerify;

private:
    QString copyVerified(const QString& schema, const QString& copy);

    std::unique_ptr<data::Connection>& conn_;
    data::InstanceLock& lock_;
    core::StatusService* status_;
};

}  // namespace qm::app
