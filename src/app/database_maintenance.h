#pragma once

#include <QDateTime>
#include <QString>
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
// other instance running) and no open transaction. Both then work inside the live files under
// the database's own exclusive lock, journalled by the engine: a save of a program that ignored
// the instance lock waits and is kept, and an interruption leaves each file as it was.
class DatabaseMaintenance {
public:
    DatabaseMaintenance(std::unique_ptr<data::Connection>& conn, data::InstanceLock& lock,
                        core::StatusService* status = nullptr);

    // Rewrites each database without its free pages, Gestion then Compta, and removes what
    // interrupted runs and crashes left beside them.
    MaintenanceReport compact();

    // A copy of both databases, taken at one moment, into a new folder "<base> Sauvegarde <date
    // heure>" of the chosen folder; other workstations may go on working meanwhile (their saves
    // wait for the copy). The folder is written under another name and takes its own when
    // complete and verified.
    MaintenanceReport backup(const QString& folder,
                             const QDateTime& when = QDateTime::currentDateTime());

    // Puts the databases of a backup folder in place of the live ones after the user confirmed.
    // The whole pair is verified first (both files, their integrity, the catalogue's checks);
    // the replaced data are kept as "<base> Gestion avant restauration<ext>" (and Compta).
    MaintenanceReport restore(const QString& backupFolder, core::MessageService& messages);

private:
    QString verifyStaged(const QString& backupFolder, bool withCompta);

    std::unique_ptr<data::Connection>& conn_;
    data::InstanceLock& lock_;
    core::StatusService* status_;
};

}  // namespace qm::app
