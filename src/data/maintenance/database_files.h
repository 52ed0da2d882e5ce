#pragma once

#include <QString>

#include "data/catalogue/table_def.h"

namespace qm::data {

class Connection;

// Checks of the SQLite files of a data folder, made before the program or the administration
// tool works on them. Each answers the French refusal naming the file or folder, or an empty
// text when there is nothing to refuse.

// The folder must take new files: SQLite writes its journal beside the database at every save.
QString folderWriteProblem(const QString& folder);
// A database file that exists: not empty, a SQLite database, writable.
QString databaseFileProblem(const QString& path);
// The tables say which database of the pair the file holds: the settings table makes Gestion,
// the accounting years make Compta. A file holding neither is not one of ours (an upgrade would
// otherwise build our tables into it). Reads the open connection, SQLite or server.
QString databaseRoleProblem(Connection& conn, Db db, const QString& shownName);

// The organisation keeps its accounting in the program (LICENCE.QMR_sans_compta off) while the
// accounting database is missing: what to tell, else empty.
QString missingAccountingProblem(Connection& conn);

}  // namespace qm::data
