#include "data/maintenance/database_files.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "data/connection.h"
#include "data/schema_tests.h"

namespace qm::data {

namespace {

// Why the system refused, in French.
QString systemReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("vous n'avez pas le droit d'y écrire");
        case EROFS:
            return QStringLiteral("il est sur un support en lecture seule");
        default:
            return QString::fromLocal8Bit(strerror(error));
    }
}

}  // namespace

QString folderWriteProblem(const QString& folder) {
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
        return {};
    return QStringLiteral(
               "Le dossier des données « %1 » n'accepte pas l'écriture (%2) : Quilmera y écrit "
               "le journal de chaque enregistrement. Donnez à l'utilisateur le droit d'écrire "
               "dans ce dossier.")
        .arg(folder, systemReason(errno));
}

QString databaseFileProblem(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Le fichier « %1 » ne peut pas être lu (%2).")
            .arg(path, file.errorString());
    const QByteArray header = file.read(16);
    if (header.isEmpty())
        return QStringLiteral(
                   "Le fichier « %1 » est vide : ce n'est pas une base de données de Quilmera.")
            .arg(path);
    if (header != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral(
                   "Le fichier « %1 » n'est pas une base de données (fichier endommagé ou d'un "
                   "autre logiciel).")
            .arg(path);
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return QStringLiteral(
                   "La base de données « %1 » n'accepte pas l'écriture (%2) : aucun "
                   "enregistrement ne pourrait s'y faire.")
            .arg(path, systemReason(errno));
    return {};
}

QString databaseRoleProblem(Connection& conn, Db db, const QString& shownName) {
    const bool settings = conn.tableExists(QStringLiteral("LICENCE"), db);
    const bool years = conn.tableExists(QStringLiteral("DOSSIERS"), db);
    if (db == Db::Gestion && settings)
        return {};
    if (db == Db::Compta && years && !settings)
        return {};
    if (db == Db::Gestion && years)
        return QStringLiteral(
                   "« %1 » contient la comptabilité et non la gestion : les fichiers Gestion et "
                   "Compta semblent avoir été inversés.")
            .arg(shownName);
    if (db == Db::Compta && settings)
        return QStringLiteral(
                   "« %1 » contient la gestion et non la comptabilité : les fichiers Gestion et "
                   "Compta semblent avoir été inversés.")
            .arg(shownName);
    return QStringLiteral(
               "« %1 » ne contient pas les tables de Quilmera : ce n'est pas une base de données "
               "%2 de Quilmera.")
        .arg(shownName, db == Db::Gestion ? QStringLiteral("Gestion") : QStringLiteral("Compta"));
}

QString missingAccountingProblem(Connection& conn) {
    if (conn.isComptaOpen() || !conn.tableExists(QStringLiteral("LICENCE")))
        return {};
    if (columnExists(conn, QStringLiteral("LICENCE"), QStringLiteral("QMR_sans_compta")) &&
        conn.scalar(QStringLiteral("SELECT QMR_sans_compta FROM LICENCE ORDER BY Enr")).toInt() !=
            0)
        return {};
    const QString where = conn.target().isPostgres()
                              ? QStringLiteral("le schéma compta")
                              : QStringLiteral("« %1 »").arg(conn.target().comptaPath());
    return QStringLiteral(
               "La base comptable (%1) est introuvable alors que les options prévoient la "
               "comptabilité : les règlements ne seront pas transférés en comptabilité. "
               "Restaurez la base Compta, ou cochez « Les transferts comptables ne seront pas "
               "générés » dans les options.")
        .arg(where);
}

}  // namespace qm::data
