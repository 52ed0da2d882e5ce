#include "data/maintenance/sqlite_maintenance.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QThread>

#include "data/connection.h"
#include "data/db_error.h"

namespace qm::data::sqlite_maintenance {

namespace {

const char* schemaOf(Db db) {
    return db == Db::Compta ? "compta" : "main";
}

QString fileOf(Connection& conn, Db db) {
    return db == Db::Compta ? conn.target().comptaPath() : conn.target().gestionPath();
}

sqlite3* handleOf(Connection& conn) {
    const QVariant handle = conn.sqlDatabase().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Cette opération ne concerne que les bases SQLite."));
    sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
    if (!h)
        throw DbError(QStringLiteral("La base de données n'est pas ouverte."));
    return h;
}

// The engine's result in French, for the sentence "… a échoué : <reason>".
QString reason(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return QStringLiteral("le disque est plein");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral(
                "un autre programme enregistre dans la base et ne l'a pas libérée à temps");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("le fichier est endommagé ou n'est pas une base de données");
        case SQLITE_IOERR:
            return QStringLiteral("le disque a refusé une lecture ou une écriture");
        case SQLITE_CANTOPEN:
            return QStringLiteral("le fichier ne peut pas être ouvert");
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return QStringLiteral("le fichier n'accepte pas l'écriture");
        default:
            return QStringLiteral("erreur de la base de données");
    }
}

[[noreturn]] void fail(const QString& what, const QString& path, sqlite3* db, int code) {
    const QString detail =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DbError(QStringLiteral("%1 « %2 » a échoué : %3.").arg(what, path, reason(code)), detail);
}

void run(sqlite3* db, const char* sql, const QString& what, const QString& path) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(what, path, db, rc);
}

void requireNoTransaction(sqlite3* db) {
    if (sqlite3_get_autocommit(db) == 0)
        throw DbError(QStringLiteral(
            "Cette opération ne peut pas se faire pendant un enregistrement : réessayez quand il "
            "sera terminé."));
}

// A file opened apart from the live connection; closed at the end of the scope.
struct OwnFile {
    sqlite3* db = nullptr;
    OwnFile(const QString& path, int flags, const QString& what) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK)
            fail(what, path, db, rc);
    }
    ~OwnFile() { sqlite3_close_v2(db); }
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
};

// Copies a whole database from one connection to another in a single step, waiting for the
// destination's lock at most `waitMs`.
int copyPages(sqlite3* to, const char* toSchema, sqlite3* from, const char* fromSchema,
              int waitMs) {
    sqlite3_backup* b = sqlite3_backup_init(to, toSchema, from, fromSchema);
    if (!b)
        return sqlite3_errcode(to);
    QDeadlineTimer deadline(waitMs);
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(b, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || deadline.hasExpired())
            break;
        QThread::msleep(50);
    }
    const int finished = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE)
        return finished;
    return rc;
}

QStringList checkRows(sqlite3* db, const char* schema) {
    QStringList problems;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = QByteArray("PRAGMA ") + schema + ".integrity_check(20)";
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const QString line =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            if (line != QLatin1String("ok"))
                problems << line;
        }
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        problems << QString::fromUtf8(sqlite3_errmsg(db));
    return problems;
}

QString integrityText(const QString& path, const QStringList& problems) {
    if (problems.isEmpty())
        return {};
    return QStringLiteral("La base de données « %1 » est endommagée (%2).")
        .arg(path, problems.join(QStringLiteral(" ; ")));
}

}  // namespace

void snapshot(Connection& conn, const QList<FileOfDb>& copies) {
    sqlite3* live = handleOf(conn);
    requireNoTransaction(live);
    const QString what = QStringLiteral("La lecture de");
    run(live, "BEGIN", what, conn.target().gestionPath());
    try {
        // The read lock of every file, taken in the order the engine commits them (Gestion
        // first): no save can then commit to any of them until the copies are made.
        for (const FileOfDb& c : copies) {
            const QByteArray sql =
                QByteArray("SELECT COUNT(*) FROM ") + schemaOf(c.db) + ".sqlite_master";
            run(live, sql.constData(), what, fileOf(conn, c.db));
        }
        for (const FileOfDb& c : copies) {
            const QString copyWhat = QStringLiteral("La copie de « %1 » dans")
                                         .arg(QFileInfo(fileOf(conn, c.db)).fileName());
            OwnFile dest(c.path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, copyWhat);
            const int rc = copyPages(dest.db, "main", live, schemaOf(c.db), 0);
            if (rc != SQLITE_OK)
                fail(copyWhat, c.path, dest.db, rc);
        }
    } catch (...) {
        sqlite3_exec(live, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite3_exec(live, "ROLLBACK", nullptr, nullptr, nullptr);
}

void compact(Connection& conn, Db db) {
    sqlite3* live = handleOf(conn);
    requireNoTransaction(live);
    const QByteArray sql = QByteArray("VACUUM ") + schemaOf(db);
    run(live, sql.constData(), QStringLiteral("Le compactage de"), fileOf(conn, db));
}

void replaceContent(Connection& conn, Db db, const QString& source) {
    sqlite3* live = handleOf(conn);
    requireNoTransaction(live);
    OwnFile from(source, SQLITE_OPEN_READONLY, QStringLiteral("La lecture de"));
    const int rc = copyPages(live, schemaOf(db), from.db, "main", conn.busyTimeoutMs());
    if (rc != SQLITE_OK)
        fail(QStringLiteral("Le remplacement des données de"), fileOf(conn, db), live, rc);
}

QString fileIntegrityProblem(const QString& path) {
    try {
        OwnFile file(path, SQLITE_OPEN_READONLY, QStringLiteral("L'ouverture de"));
        return integrityText(path, checkRows(file.db, "main"));
    } catch (const DbError& e) {
        return e.message();
    }
}

QString integrityProblem(Connection& conn, Db db) {
    return integrityText(fileOf(conn, db), checkRows(handleOf(conn), schemaOf(db)));
}

QStringList removeStaleSuperJournals(Connection& conn) {
    sqlite3* live = handleOf(conn);
    requireNoTransaction(live);
    const QString gestion = conn.target().gestionPath();
    const QString what = QStringLiteral("La réservation de");
    // Taking the exclusive lock of each file first plays back what a crash left in its journal.
    run(live, "BEGIN EXCLUSIVE", what, gestion);
    QStringList removed;
    const QFileInfo main(gestion);
    const QDir folder = main.absoluteDir();
    const QString prefix = main.fileName() + QStringLiteral("-mj");
    for (const QString& name : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files))
        if (QFile::remove(folder.filePath(name)))
            removed << name;
    sqlite3_exec(live, "COMMIT", nullptr, nullptr, nullptr);
    return removed;
}

}  // namespace qm::data::sqlite_maintenance
