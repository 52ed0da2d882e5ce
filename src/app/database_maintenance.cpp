#include "app/database_maintenance.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/instance_lock.h"
#include "data/maintenance/sqlite_maintenance.h"
#include "data/maintenance/upgrade_texts.h"
#include "data/schema/create_database.h"
#include "data/schema/upgrade.h"

namespace qm::app {

namespace {

namespace sm = data::sqlite_maintenance;
using data::Db;

const QString kBackupTitle = QStringLiteral("Sauvegarde");
const QString kRestoreTitle = QStringLiteral("Restauration");
const QString kUnchanged = QStringLiteral("\n\nLes données n'ont pas été modifiées.");

// One database of the pair: which one and its file.
struct DbFile {
    Db db;
    QString label;  // "Gestion" or "Compta"
    QString live;
};

QList<DbFile> openFiles(data::Connection& conn) {
    const data::DataTarget& t = conn.target();
    QList<DbFile> files{{Db::Gestion, QStringLiteral("Gestion"), t.gestionPath()}};
    if (conn.isComptaOpen())
        files << DbFile{Db::Compta, QStringLiteral("Compta"), t.comptaPath()};
    return files;
}

QString besideLive(const data::DataTarget& t, const QString& label) {
    return QDir(t.folder).filePath(t.baseName + QLatin1Char(' ') + label + t.extension);
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

bool syncPath(const QString& path, bool directory) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void removeFile(const QString& path) {
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}

QString sizeText(qint64 bytes) {
    return QLocale(QLocale::French, QLocale::France).formattedDataSize(bytes);
}

// The French message of a failure, the engine's own words after it.
QString explained(const data::DbError& e) {
    QString text = e.message();
    if (!e.detail().isEmpty())
        text += QStringLiteral("\nDétail : ") + e.detail();
    return text;
}

data::Connection::Options optionsOf(const data::Connection& conn) {
    data::Connection::Options o;
    o.identity = conn.identity();
    o.busyTimeoutMs = conn.busyTimeoutMs();
    return o;
}

MaintenanceReport report(bool ok, const QString& title, const QString& message) {
    return {ok, title, message};
}

// Why work that needs the data files to itself was not done ("Le compactage", "La restauration").
QString duringSaveRefusal(const QString& work) {
    return work + QStringLiteral(
                      " ne peut pas se faire pendant un enregistrement : réessayez "
                      "quand il sera terminé.");
}

QString soleAccessRefusal(const QString& work) {
    return work +
           QStringLiteral(
               " demande l'accès exclusif aux données : fermez Quilmera sur les "
               "autres postes (et ses autres fenêtres sur ce poste), puis "
               "recommencez.") +
           kUnchanged;
}

// Refusals shared by the three operations; empty when the work may go on.
QString notPossible(const std::unique_ptr<data::Connection>& conn, const QString& onServer) {
    if (!conn)
        return QStringLiteral("La base de données n'est pas ouverte.");
    if (conn->target().isPostgres())
        return onServer;
    return {};
}

}  // namespace

DatabaseMaintenance::DatabaseMaintenance(std::unique_ptr<data::Connection>& conn,
                                         data::InstanceLock& lock, core::StatusService* status)
    : conn_(conn), lock_(lock), status_(status) {}

MaintenanceReport DatabaseMaintenance::compact() {
    const QString title = data::kDatabasesTitle;
    if (const QString why = notPossible(conn_, QStringLiteral("Le compactage concerne les bases "
                                                              "SQLite : un serveur PostgreSQL "
                                                              "entretient ses bases lui-même."));
        !why.isEmpty())
        return report(false, title, why);
    if (conn_->transactionDepth() > 0)
        return report(false, title, duringSaveRefusal(QStringLiteral("Le compactage")));
    data::ExclusiveAccess access(lock_);
    if (!access.held())
        return report(false, title, soleAccessRefusal(QStringLiteral("Le compactage")));

    const data::DataTarget target = conn_->target();
    const QList<DbFile> files = openFiles(*conn_);
    if (status_)
        status_->showProgress(10, QStringLiteral("Compactage en cours"));
    const auto done = [this] {
        if (status_) {
            status_->showProgress(100);
            status_->showStatusMessage();
        }
    };

    // What interrupted runs and crashes left: copies of earlier versions of the compaction and
    // super-journals of saves that spanned both files.
    for (const DbFile& f : files) removeFile(besideLive(target, f.label + QStringLiteral("Comp")));
    try {
        sm::removeStaleSuperJournals(*conn_);
    } catch (const data::DbError& e) {
        done();
        return report(
            false, title,
            QStringLiteral("Le compactage n'a pas été fait.\n\n") + explained(e) + kUnchanged);
    }

    QStringList lines;
    bool ok = true;
    int progress = 10;
    for (const DbFile& f : files) {
        const qint64 before = QFileInfo(f.live).size();
        try {
            sm::compact(*conn_, f.db);
        } catch (const data::DbError& e) {
            ok = false;
            lines << explained(e) +
                         QStringLiteral("\n« %1 » est resté tel quel.").arg(fileName(f.live));
            continue;
        }
        lines << QStringLiteral("« %1 » : %2 → %3")
                     .arg(fileName(f.live), sizeText(before), sizeText(QFileInfo(f.live).size()));
        if (const QString damaged = sm::integrityProblem(*conn_, f.db); !damaged.isEmpty()) {
            ok = false;
            lines << damaged;
        }
        progress += 40;
        if (status_)
            status_->showProgress(progress);
    }
    done();
    const QString head = ok ? QStringLiteral("Le compactage des données est terminé !")
                            : QStringLiteral("Le compactage des données n'est pas complet.");
    return report(ok, title, head + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')));
}

MaintenanceReport DatabaseMaintenance::backup(const QString& folder, const QDateTime& when) {
    if (folder.trimmed().isEmpty())
        return report(false, kBackupTitle,
                      QStringLiteral("Indiquez le dossier où enregistrer la sauvegarde."));
    if (const QString why = notPossible(conn_, QStringLiteral("La sauvegarde d'une base "
                                                              "PostgreSQL se fait sur le serveur "
                                                              "(pg_dump)."));
        !why.isEmpty())
        return report(false, kBackupTitle, why);
    if (conn_->transactionDepth() > 0)
        return report(false, kBackupTitle, duringSaveRefusal(QStringLiteral("La sauvegarde")));

    const data::DataTarget target = conn_->target();
    const QDir parent(folder.trimmed());
    if (!parent.exists())
        return report(false, kBackupTitle,
                      QStringLiteral("Le dossier « %1 » est introuvable.").arg(parent.path()));
    const QString name = target.baseName + QStringLiteral(" Sauvegarde ") +
                         when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QString dest = parent.filePath(name);
    if (parent.exists(name))
        return report(false, kBackupTitle,
                      QStringLiteral("Le dossier de sauvegarde « %1 » existe déjà.").arg(dest));
    // Written under another name: a folder that bears the backup's name is a complete one.
    const QString partial = dest + QStringLiteral(".partiel");
    QDir(partial).removeRecursively();
    if (!parent.mkdir(fileName(partial)))
        return report(
            false, kBackupTitle,
            QStringLiteral("Le dossier de sauvegarde « %1 » ne peut pas être créé.").arg(partial));
    const auto failed = [&](const QString& why) {
        QDir(partial).removeRecursively();
        if (status_) {
            status_->showProgress(100);
            status_->showStatusMessage();
        }
        return report(false, kBackupTitle,
                      QStringLiteral("La sauvegarde n'a pas été faite.\n\n") + why);
    };

    if (status_)
        status_->showProgress(10, QStringLiteral("Sauvegarde en cours"));
    QList<sm::FileOfDb> copies;
    for (const DbFile& f : openFiles(*conn_))
        copies << sm::FileOfDb{f.db, QDir(partial).filePath(fileName(f.live))};
    try {
        sm::snapshot(*conn_, copies);
    } catch (const data::DbError& e) {
        return failed(explained(e));
    }
    if (status_)
        status_->showProgress(60);
    for (const sm::FileOfDb& c : copies) {
        if (const QString damaged = sm::fileIntegrityProblem(c.path); !damaged.isEmpty())
            return failed(damaged);
        if (!syncPath(c.path, false))
            return failed(QStringLiteral("La copie « %1 » n'a pas pu être écrite sur le disque.")
                              .arg(c.path));
    }
    syncPath(partial, true);
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(dest).constData()) != 0)
        return failed(QStringLiteral("Le dossier « %1 » n'a pas pu prendre le nom « %2 ».")
                          .arg(partial, name));
    syncPath(parent.path(), true);
    if (status_) {
        status_->showProgress(100);
        status_->showStatusMessage();
    }
    return report(
        true, kBackupTitle,
        QStringLiteral("La sauvegarde des données est enregistrée dans « %1 ».").arg(dest));
}

namespace {

// The backup's files are verified as copied beside the live ones, under this base name: what is
// verified is what is restored.
data::DataTarget stagingOf(const data::DataTarget& live) {
    data::DataTarget t = live;
    t.baseName = live.baseName + QStringLiteral(" restauration");
    return t;
}

}  // namespace

// Empty when the staged pair may replace the live one, else why not (naming the backup's files).
QString DatabaseMaintenance::verifyStaged(const QString& backupFolder, bool withCompta) {
    const data::DataTarget staging = stagingOf(conn_->target());
    const QDir from(backupFolder);
    QList<QPair<QString, QString>> names{
        {staging.gestionPath(), from.filePath(fileName(conn_->target().gestionPath()))}};
    if (withCompta)
        names.append({staging.comptaPath(), from.filePath(fileName(conn_->target().comptaPath()))});
    const auto shown = [&names](QString text) {
        for (const auto& [staged, original] : names) text.replace(staged, original);
        return text;
    };
    for (const auto& [staged, original] : names)
        if (const QString damaged = sm::fileIntegrityProblem(staged); !damaged.isEmpty())
            return shown(damaged);
    std::unique_ptr<data::Connection> pair;
    try {
        // The opening says, in French and naming the file, what makes a file not one of ours.
        pair = data::Connection::open(staging, optionsOf(*conn_));
    } catch (const data::DbError& e) {
        return shown(explained(e));
    }
    try {
        if (pair->isComptaOpen() != withCompta)
            return QStringLiteral("la sauvegarde est incomplète");
        if (data::schemaState(*pair) == data::SchemaState::Newer)
            return QStringLiteral("la sauvegarde vient d'une version plus récente de Quilmera (%1)")
                .arg(data::storedVersion(*pair));
        QStringList problems;
        if (!data::verifyDatabase(*pair, &problems, true))
            return shown(problems.join(QLatin1Char('\n')));
    } catch (const data::DbError& e) {
        // The statement that failed is no news for the user: the file and the engine's words.
        return QStringLiteral("« %1 » ne peut pas être vérifiée (%2)")
            .arg(names.first().second, e.message());
    }
    return {};
}

MaintenanceReport DatabaseMaintenance::restore(const QString& backupFolder,
                                               core::MessageService& messages) {
    if (backupFolder.trimmed().isEmpty())
        return report(false, kRestoreTitle,
                      QStringLiteral("Indiquez le dossier de la sauvegarde à restaurer."));
    if (const QString why = notPossible(conn_, QStringLiteral("La restauration d'une base "
                                                              "PostgreSQL se fait sur le "
                                                              "serveur."));
        !why.isEmpty())
        return report(false, kRestoreTitle, why);
    const data::DataTarget target = conn_->target();
    const QDir from(backupFolder.trimmed());
    const QString gestion = from.filePath(fileName(target.gestionPath()));
    const QString compta = from.filePath(fileName(target.comptaPath()));
    if (!QFileInfo::exists(gestion))
        return report(false, kRestoreTitle,
                      QStringLiteral("Le dossier « %1 » ne contient pas de sauvegarde de « %2 ».")
                          .arg(from.path(), fileName(target.gestionPath())));
    const bool liveHasCompta = conn_->isComptaOpen();
    const bool withCompta = QFileInfo::exists(compta);
    if (liveHasCompta && !withCompta)
        return report(false, kRestoreTitle,
                      QStringLiteral("La sauvegarde « %1 » ne contient pas « %2 » : elle est "
                                     "incomplète et ne peut pas être restaurée.")
                              .arg(from.path(), fileName(target.comptaPath())) +
                          kUnchanged);

    // Copied beside the live files, then verified whole before anything live is touched.
    const data::DataTarget staging = stagingOf(target);
    const auto dropStaging = [&staging] {
        removeFile(staging.gestionPath());
        removeFile(staging.comptaPath());
    };
    dropStaging();
    QList<QPair<QString, QString>> staged{{gestion, staging.gestionPath()}};
    if (withCompta)
        staged.append({compta, staging.comptaPath()});
    for (const auto& [source, copy] : staged)
        if (!QFile::copy(source, copy) || !syncPath(copy, false)) {
            dropStaging();
            return report(false, kRestoreTitle,
                          QStringLiteral("La sauvegarde « %1 » ne peut pas être copiée dans le "
                                         "dossier des données « %2 ».")
                                  .arg(source, target.folder) +
                              kUnchanged);
        }
    if (const QString why = verifyStaged(from.path(), withCompta); !why.isEmpty()) {
        dropStaging();
        return report(
            false, kRestoreTitle,
            QStringLiteral("La sauvegarde ne peut pas être restaurée :\n%1").arg(why) + kUnchanged);
    }

    const QString keptGestion = besideLive(target, QStringLiteral("Gestion avant restauration"));
    const QString keptCompta = besideLive(target, QStringLiteral("Compta avant restauration"));
    const core::MsgAnswer answer = messages.timedMsgBox(
        QStringLiteral("Voulez-vous remplacer les données actuelles par la sauvegarde « %1 » ?\n\n"
                       "Les données actuelles seront gardées sous le nom « %2 ».")
            .arg(from.dirName(), fileName(keptGestion)),
        core::MsgKind::YesNo, core::MsgAnswer::No, kRestoreTitle, 30);
    if (answer != core::MsgAnswer::Yes) {
        dropStaging();
        return report(false, kRestoreTitle, QStringLiteral("La restauration n'a pas été faite."));
    }
    if (conn_->transactionDepth() > 0) {
        dropStaging();
        return report(false, kRestoreTitle, duringSaveRefusal(QStringLiteral("La restauration")));
    }
    data::ExclusiveAccess access(lock_);
    if (!access.held()) {
        dropStaging();
        return report(false, kRestoreTitle, soleAccessRefusal(QStringLiteral("La restauration")));
    }

    // The current data, kept as they are at this moment.
    QList<sm::FileOfDb> kept{{Db::Gestion, keptGestion}};
    if (liveHasCompta)
        kept << sm::FileOfDb{Db::Compta, keptCompta};
    for (const sm::FileOfDb& k : kept) removeFile(k.path);
    try {
        sm::snapshot(*conn_, kept);
    } catch (const data::DbError& e) {
        dropStaging();
        return report(false, kRestoreTitle,
                      QStringLiteral("Les données actuelles n'ont pas pu être gardées avant la "
                                     "restauration.\n\n") +
                          explained(e) + kUnchanged);
    }

    QString failure;
    try {
        sm::replaceContent(*conn_, Db::Gestion, staging.gestionPath());
    } catch (const data::DbError& e) {
        failure = explained(e) + kUnchanged;
    }
    if (failure.isEmpty() && withCompta && liveHasCompta) {
        try {
            sm::replaceContent(*conn_, Db::Compta, staging.comptaPath());
        } catch (const data::DbError& e) {
            // Never one database of the backup with the other of the current data.
            failure = explained(e);
            try {
                sm::replaceContent(*conn_, Db::Gestion, keptGestion);
                failure += kUnchanged;
            } catch (const data::DbError& back) {
                failure += QStringLiteral(
                               "\n\nAttention : « %1 » vient de la sauvegarde mais pas « %2 ». "
                               "Les données d'avant la restauration sont dans « %3 » et « %4 ».")
                               .arg(fileName(target.gestionPath()), fileName(target.comptaPath()),
                                    fileName(keptGestion), fileName(keptCompta));
            }
        }
    }
    if (failure.isEmpty() && withCompta && !liveHasCompta) {
        // No accounting here until now: the backup's file joins the folder and is attached.
        const data::Connection::Options options = optionsOf(*conn_);
        if (::rename(QFile::encodeName(staging.comptaPath()).constData(),
                     QFile::encodeName(target.comptaPath()).constData()) != 0)
            failure = QStringLiteral("« %1 » n'a pas pu être mis en place.")
                          .arg(fileName(target.comptaPath()));
        syncPath(target.folder, true);
        try {
            conn_.reset();
            conn_ = data::Connection::open(target, options);
        } catch (const data::DbError& e) {
            failure +=
                QStringLiteral("\n\nLa base n'a pas pu être rouverte : relancez Quilmera.\n") +
                explained(e);
        }
    }
    dropStaging();
    if (!failure.isEmpty())
        return report(false, kRestoreTitle,
                      QStringLiteral("La restauration n'a pas été faite.\n\n") + failure);
    return report(
        true, kRestoreTitle,
        QStringLiteral("Les données ont été restaurées à partir de « %1 ».").arg(from.dirName()));
}

}  // namespace qm::app
