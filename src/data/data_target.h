#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace qm::data {

// The parts of a postgresql:// URI, in libpq's form: several hosts may be given, separated by
// commas (host1:5432,host2:5433), and any connection parameter after "?".
struct PostgresAddress {
    QString hosts;  // "host1,host2", empty for libpq's default
    QString ports;  // "5432,5433", empty for the default
    QString user;
    QString database;
    QList<QPair<QString, QString>> parameters;  // decoded, in their order
    bool hasPassword = false;                   // in the user part or as a parameter

    // False when the text is not a URI libpq would take.
    static bool parse(const QString& uri, PostgresAddress* address);
    // The URI again, never with a password.
    QString uri() const;
};

// Where the two databases live: a data folder with a base name and an extension (SQLite files
// "<folder>/<base> Gestion<ext>" and "<folder>/<base> Compta<ext>"), or a postgresql:// URI
// (one server database, schemas gestion and compta).
struct DataTarget {
    QString folder;
    QString baseName = QStringLiteral("Quilmera");
    QString extension = QStringLiteral(".sqlite");
    QString postgresUri;

    // A value starting with "postgresql://" or "postgres://" is a server URI, anything else a
    // folder. An empty base or extension keeps the default; "~" as extension means none.
    static DataTarget from(const QString& folderOrUri, const QString& baseName = {},
                           const QString& extension = {});

    bool isPostgres() const { return !postgresUri.isEmpty(); }
    QString gestionPath() const;
    QString comptaPath() const;
    // Lock file beside the databases: the live holder's byte-range locks live there.
    QString lockPath() const;
    // What a second program is given to reach the same databases: the folder or the URI.
    QString location() const { return isPostgres() ? postgresUri : folder; }
    // The same server with another database (tests, administration).
    DataTarget withPostgresDatabase(const QString& database) const;
};

}  // namespace qm::data
