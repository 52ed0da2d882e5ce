#pragma once

#include <QString>

namespace qm::data {

// Where the two databases live: a data folder with a base name and an extension (SQLite files
// "<folder>/<base> Gestion<ext>" and "<folder>/<base> Compta<ext>"), or a postgresql:// URI.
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
};

}  // namespace qm::data
