#include "app/database_maintenance.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/instance_lock.h"

namespace qm::app {

namespace {

const QString kCompactTitle = QStringLiteral("Bases de données Quilmera");
const QString kBackupTitle = QStringLiteral("Sauvegarde");
const QString kRestoreTitle = QStringLiteral("Restauration");

// One database of the pair: its schema on the connection and its file.
struct DbFile {
    QString schema;  // "main" or "compta"
    QString label;   // "Gestion" or "Compta"
    QString live;
};

QList<DbFile> openFiles(data::Connection& conn) {
    const data::DataTarget& t = conn.target();
    QList<DbFile> files{{QStringLiteral("main"), QStringLiteral("Gestion"), t.gestionPath()}};
    if (conn.isComptaOpen() && QFileInfo::exists(t.comptaPath()))
        files << DbFile{QStringLiteral("compta"), QStringLiteral("Compta"), t.comptaPath()};
    return files;
}

QString besideLive(const data::DataTarget& t, const QString& label, const QString& suffix) {
    return QDir(t.folder).filePath(t.baseName + QLatin1Char(' ') + label + suffix + t.extension);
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

bool removeFile(const QString& path) {
    QFile::remove(path + QStringLiteral("-journal"));
    return !QFileInfo::exists(path) || QFile::remove(path);
}

QString sizeText(qint64 bytes) {
    return QLocale(QLocale::French, QLocale::France).formattedDataSize(bytes);
}

// Tables of one schema of the live connection.
qint64 liveTableCount(data::Connection& conn, const QString& schema) {
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = ?").arg(schema),
                {QStringLiteral("table")})
        .toLongLong();
}

// A copy is sound when SQLite's integrity check passes and it holds as many tables as its source.
bool verifyCopy(const QString& path, qint64 expectedTables, QString* why) {
    const QString name = QStringLiteral("qm-verify-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            *why = QStringLiteral("la copie ne s'ouvre pas");
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() ||
                q.value(0).toString() != QLatin1String("ok")) {
                *why = QStringLiteral("la vérification d'intégrité de la copie a échoué");
            } else {
                QSqlQuery count(db);
                count.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = ?"));
                count.addBindValue(QStringLiteral("table"));
                if (!count.exec() || !count.next() || count.value(0).toLongLong() != expectedTables)
                    *why = QStringLiteral("la copie ne contient pas toutes les tables");
                else
                    ok = true;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool checkBackupFile(const QString& path, QString* why) {
    const QString name = QStringLiteral("qm-verify-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                 q.value(0).toString() == QLatin1String("ok");
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
        *why = QStringLiteral("le fichier « %1 » est endommagé ou n'est pas une base de données")
                   .arg(QFileInfo(path).fileName());
    return ok;
}

// Reopens the connection as it was; the message when it cannot be.
QString reopen(std::unique_ptr<data::Connection>& conn, const data::DataTarget& target,
               const data::Connection::Options& options) {
    try {
        conn = data::Connection::open(target, options);
        return {};
    } catch (const data::DbError& e) {
        return QStringLiteral(
                   "\n\nAttention : la base n'a pas pu être rouverte (%1). Relancez "
                   "Quilmera.")
            .arg(e.message());
    }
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

}  // namespace

namespace {

// Why work that needs the data files to itself was not done ("Le compactage", "La restauration").
QString duringSaveRefusal(const QString& work) {
    return work + QStringLiteral(
                      " ne peut pas se faire pendant un enregistrement : réessayez "
                      "quand il sera terminé.");
}

QString soleAccessRefusal(const QString& work) {
    return work + QStringLiteral(
                      " demande l'accès exclusif aux données : fermez Quilmera sur les "
                      "autres postes (et ses autres fenêtres sur ce poste), puis "
                      "recommencez.\n\nLes données n'ont pas été modifiées.");
}

}  // namespace

DatabaseMaintenance::DatabaseMaintenance(std::unique_ptr<data::Connection>& conn,
                                         data::InstanceLock& lock, core::StatusService* status)
    : conn_(conn), lock_(lock), status_(status) {}

// A consistent copy of one schema, checked; empty when sound, else why not. VACUUM INTO reads in
// a transaction of its own: a consistent picture while others work.
QString DatabaseMaintenance::copyVerified(const QString& schema, const QString& copy) {
    QString why;
    try {
        const qint64 tables = liveTableCount(*conn_, schema);
        conn_->exec(QStringLiteral("VACUUM %1 INTO ?").arg(schema), {copy});
        if (beforeVerify)
            beforeVerify(copy);
        verifyCopy(copy, tables, &why);
    } catch (const data::DbError& e) {
        why = e.detail().isEmpty() ? e.message() : e.detail();
    }
    return why;
}

MaintenanceReport DatabaseMaintenance::compact() {
    if (!conn_)
        return report(false, kCompactTitle,
                      QStringLiteral("La base de données n'est pas ouverte."));
    const data::DataTarget target = conn_->target();
    if (target.isPostgres())
        return report(false, kCompactTitle,
                      QStringLiteral("Le compactage concerne les bases SQLite : un serveur "
                                     "PostgreSQL entretient ses bases lui-même."));
    if (conn_->transactionDepth() > 0)
        return report(false, kCompactTitle, duringSaveRefusal(QStringLiteral("Le compactage")));
    data::ExclusiveAccess access(lock_);
    if (!access.held())
        return report(false, kCompactTitle, soleAccessRefusal(QStringLiteral("Le compactage")));

    const QList<DbFile> files = openFiles(*conn_);
    QStringList copies;
    QStringList sizes;
    const auto dropCopies = [&copies] {
        for (const QString& c : copies) removeFile(c);
    };
    if (status_)
        status_->showProgress(10, QStringLiteral("Compactage en cours"));
    int progress = 10;
    for (const DbFile& f : files) {
        const QString copy = besideLive(target, f.label + QStringLiteral("Comp"), QString());
        if (!removeFile(copy)) {
            dropCopies();
            return report(false, kCompactTitle,
                          QStringLiteral("L'ancienne copie « %1 » ne peut pas être supprimée : le "
                                         "compactage n'a pas été fait. Les données n'ont pas été "
                                         "modifiées.")
                              .arg(copy));
        }
        copies << copy;
        const QString why = copyVerified(f.schema, copy);
        if (!why.isEmpty()) {
            dropCopies();
            if (status_)
                status_->showProgress(100);
            return report(false, kCompactTitle,
                          QStringLiteral("Le compactage de « %1 » a échoué : %2.\n\nLes données "
                                         "n'ont pas été modifiées.")
                              .arg(QFileInfo(f.live).fileName(), why));
        }
        progress += 20;
        if (status_)
            status_->showProgress(progress);
    }

    // The copies are sound: each takes the place of its live file in one rename.
    const data::Connection::Options options = optionsOf(*conn_);
    conn_.reset();
    QString problems;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& live = files.at(i).live;
        const QString& copy = copies.at(i);
        const qint64 before = QFileInfo(live).size();
        const qint64 after = QFileInfo(copy).size();
        if (!syncPath(copy, false) || ::rename(QFile::encodeName(copy).constData(),
                                               QFile::encodeName(live).constData()) != 0) {
            problems += QStringLiteral(
                            "\n« %1 » n'a pas pu être remplacé par sa copie compactée "
                            "« %2 » ; il est resté tel quel.")
                            .arg(QFileInfo(live).fileName(), QFileInfo(copy).fileName());
            removeFile(copy);
            continue;
        }
        sizes << QStringLiteral("« %1 » : %2 → %3")
                     .arg(QFileInfo(live).fileName(), sizeText(before), sizeText(after));
    }
    syncPath(target.folder, true);
    const QString reopened = reopen(conn_, target, options);
    if (status_) {
        status_->showProgress(100);
        status_->showStatusMessage();
    }

    const bool ok = problems.isEmpty() && reopened.isEmpty();
    QString message = ok ? QStringLiteral("Le compactage des données est terminé !")
                         : QStringLiteral("Le compactage des données n'est pas complet.");
    if (!sizes.isEmpty())
        message += QStringLiteral("\n\n") + sizes.join(QLatin1Char('\n'));
    message += problems + reopened;
    return report(ok, kCompactTitle, message);
}

MaintenanceReport DatabaseMaintenance::backup(const QString& folder, const QDateTime& when) {
    if (!conn_)
        return report(false, kBackupTitle, QStringLiteral("La base de données n'est pas ouverte."));
    const data::DataTarget target = conn_->target();
    if (target.isPostgres())
        return report(false, kBackupTitle,
                      QStringLiteral("La sauvegarde d'une base PostgreSQL se fait sur le serveur "
                                     "(pg_dump)."));
    if (conn_->transactionDepth() > 0)
        return report(false, kBackupTitle,
                      QStringLiteral("La sauvegarde ne peut pas se faire pendant un "
                                     "enregistrement : réessayez quand il sera terminé."));
    const QString name = target.baseName + QStringLiteral(" Sauvegarde ") +
                         when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QDir parent(folder);
    if (!parent.exists() || parent.exists(name) || !parent.mkdir(name))
        return report(false, kBackupTitle,
                      QStringLiteral("Le dossier de sauvegarde « %1 » ne peut pas être créé.")
                          .arg(parent.filePath(name)));
    const QString dest = parent.filePath(name);

    if (status_)
        status_->showProgress(10, QStringLiteral("Sauvegarde en cours"));
    for (const DbFile& f : openFiles(*conn_)) {
        const QString copy = QDir(dest).filePath(QFileInfo(f.live).fileName());
        const QString why = copyVerified(f.schema, copy);
        if (!why.isEmpty()) {
            QDir(dest).removeRecursively();
            if (status_)
                status_->showProgress(100);
            return report(false, kBackupTitle,
                          QStringLiteral("La sauvegarde de « %1 » a échoué : %2. Aucune "
                                         "sauvegarde n'a été gardée.")
                              .arg(QFileInfo(f.live).fileName(), why));
        }
        syncPath(copy, false);
    }
    syncPath(dest, true);
    if (status_) {
        status_->showProgress(100);
        status_->showStatusMessage();
    }
    return report(
        true, kBackupTitle,
        QStringLiteral("La sauvegarde des données est enregistrée dans « %1 ».").arg(dest));
}

MaintenanceReport DatabaseMaintenance::restore(const QString& backupFolder,
                                               core::MessageService& messages) {
    if (!conn_)
        return report(false, kRestoreTitle,
                      QStringLiteral("La base de données n'est pas ouverte."));
    const data::DataTarget target = conn_->target();
    if (target.isPostgres())
        return report(false, kRestoreTitle,
                      QStringLiteral("La restauration d'une base PostgreSQL se fait sur le "
                                     "serveur."));
    const QDir from(backupFolder);
    const QString gestion = from.filePath(QFileInfo(target.gestionPath()).fileName());
    const QString compta = from.filePath(QFileInfo(target.comptaPath()).fileName());
    if (!QFileInfo::exists(gestion))
        return report(false, kRestoreTitle,
                      QStringLiteral("Le dossier « %1 » ne contient pas de sauvegarde de « %2 ».")
                          .arg(backupFolder, QFileInfo(target.gestionPath()).fileName()));
    const bool withCompta = QFileInfo::exists(compta);
    QString why;
    if (!checkBackupFile(gestion, &why) || (withCompta && !checkBackupFile(compta, &why)))
        return report(false, kRestoreTitle,
                      QStringLiteral("La sauvegarde ne peut pas être restaurée : %1.\n\nLes "
                                     "données n'ont pas été modifiées.")
                          .arg(why));

    const QString keptGestion =
        besideLive(target, QStringLiteral("Gestion avant restauration"), {});
    const QString keptCompta = besideLive(target, QStringLiteral("Compta avant restauration"), {});
    const core::MsgAnswer answer = messages.timedMsgBox(
        QStringLiteral("Voulez-vous remplacer les données actuelles par la sauvegarde « %1 » ?\n\n"
                       "Les données actuelles seront gardées sous le nom « %2 ».")
            .arg(QDir(backupFolder).dirName(), QFileInfo(keptGestion).fileName()),
        core::MsgKind::YesNo, core::MsgAnswer::No, kRestoreTitle, 30);
    if (answer != core::MsgAnswer::Yes)
        return report(false, kRestoreTitle, QStringLiteral("La restauration n'a pas été faite."));

    if (conn_->transactionDepth() > 0)
        return report(false, kRestoreTitle, duringSaveRefusal(QStringLiteral("La restauration")));
    data::ExclusiveAccess access(lock_);
    if (!access.held())
        return report(false, kRestoreTitle, soleAccessRefusal(QStringLiteral("La restauration")));

    // The backup is first copied beside the live files, so that each replacement is one rename
    // within the folder.
    struct Step {
        QString source;
        QString live;
        QString temp;
        QString kept;
    };
    QList<Step> steps{{gestion, target.gestionPath(),
                       target.gestionPath() + QStringLiteral(".restauration"), keptGestion}};
    if (withCompta)
        steps << Step{compta, target.comptaPath(),
                      target.comptaPath() + QStringLiteral(".restauration"), keptCompta};
    for (const Step& s : steps) {
        removeFile(s.temp);
        if (!QFile::copy(s.source, s.temp) || !syncPath(s.temp, false)) {
            for (const Step& t : steps) removeFile(t.temp);
            return report(false, kRestoreTitle,
                          QStringLiteral("La sauvegarde « %1 » ne peut pas être copiée dans le "
                                         "dossier des données.\n\nLes données n'ont pas été "
                                         "modifiées.")
                              .arg(s.source));
        }
    }

    const data::Connection::Options options = optionsOf(*conn_);
    conn_.reset();
    QString problems;
    const auto keep = [&problems](const QString& live, const QString& kept) {
        removeFile(kept);
        const QByteArray l = QFile::encodeName(live);
        const QByteArray k = QFile::encodeName(kept);
        // A second name for the live file: it is never missing, even for a moment.
        if (::link(l.constData(), k.constData()) != 0 && !QFile::copy(live, kept))
            problems += QStringLiteral("\nLes données actuelles « %1 » n'ont pas pu être gardées.")
                            .arg(QFileInfo(live).fileName());
    };
    for (const Step& s : steps) {
        if (QFileInfo::exists(s.live))
            keep(s.live, s.kept);
        if (::rename(QFile::encodeName(s.temp).constData(),
                     QFile::encodeName(s.live).constData()) != 0) {
            problems += QStringLiteral("\n« %1 » n'a pas pu être remplacé ; il est resté tel quel.")
                            .arg(QFileInfo(s.live).fileName());
            removeFile(s.temp);
        }
    }
    // A backup made without accounting: the accounting file is set aside too.
    if (!withCompta && QFileInfo::exists(target.comptaPath())) {
        removeFile(keptCompta);
        if (::rename(QFile::encodeName(target.comptaPath()).constData(),
                     QFile::encodeName(keptCompta).constData()) != 0)
            problems += QStringLiteral("\n« %1 » n'a pas pu être mis de côté.")
                            .arg(QFileInfo(target.comptaPath()).fileName());
    }
    syncPath(target.folder, true);
    const QString reopened = reopen(conn_, target, options);

    const bool ok = problems.isEmpty() && reopened.isEmpty();
    QString message = ok ? QStringLiteral("Les données ont été restaurées à partir de « %1 ».")
                               .arg(QDir(backupFolder).dirName())
                         : QStringLiteral("La restauration n'est pas complète.");
    message += problems + reopened;
    return report(ok, kRestoreTitle, message);
}

}  // namespace qm::app
