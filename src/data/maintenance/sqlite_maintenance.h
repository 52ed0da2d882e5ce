#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/catalogue/table_def.h"

namespace qm::data {

class Connection;

// The engine's side of the compaction, backup and restore of the SQLite files of a data folder.
// Every operation throws DbError with a French message naming the file, the engine's text as
// detail. They need the connection outside any transaction.
namespace sqlite_maintenance {

struct FileOfDb {
    Db db;
    QString path;
};

// Copies of the databases of the connection into new files, all taken at one moment: the read
// lock on every file is held from before the first copy to after the last, so no save lands
// between them.
void snapshot(Connection& conn, const QList<FileOfDb>& copies);

// Rewrites a database of the connection in place without its free pages. The engine holds the
// database's exclusive lock meanwhile (a save waits, none is lost) and journals the rewrite: an
// interruption leaves the database as it was.
void compact(Connection& conn, Db db);

// Puts the content of `source` in place of a database of the connection, in one journalled
// write under the database's exclusive lock. Other programs with the file open read the new
// content at their next access.
void replaceContent(Connection& conn, Db db, const QString& source);

// Integrity of a database file, opened read-only; empty when sound.
QString fileIntegrityProblem(const QString& path);
// Integrity of a database of the connection; empty when sound.
QString integrityProblem(Connection& conn, Db db);

// Under the exclusive lock of every database of the connection, removes the super-journals
// ("<Gestion file>-mj…") that crashes left: none belongs to a save in progress then. Answers
// the names removed.
QStringList removeStaleSuperJournals(Connection& conn);

}  // namespace sqlite_maintenance

}  // namespace qm::data
