#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "data/connection.h"

namespace qm::data {

struct CreateOptions {
    QString organisation = QStringLiteral("Nouvelle organisation");
    QString adminCode = QStringLiteral("ADMIN");
    QString adminLogin = QStringLiteral("ADMIN");
    QString adminName = QStringLiteral("Administrateur");
    QString adminPassword;  // hashed before it is stored; never built in
    bool withCompta = true;
    Identity identity{QStringLiteral("ADMIN"), QString()};
};

// Rows a new database needs beyond the settings row, the lock row and the first administrator
// (later parts of the program register theirs here); run inside the creation transaction.
using DatabaseSeeder = std::function<void(Connection&)>;
void registerDatabaseSeeder(DatabaseSeeder seeder);

// Creates both databases with every catalogue table and the rows no window writes. Refuses to
// overwrite an existing database; a failed creation leaves no file behind. Answers the open
// connection.
std::unique_ptr<Connection> createDatabase(const DataTarget& target, const CreateOptions& options);

// Checks a database is complete and sound; `problems` lists what is not (French). With
// `olderSchemaAllowed` (a backup about to be restored), a database of an older version is not
// held to the catalogue: the upgrade offered at the next login completes it.
bool verifyDatabase(Connection& conn, QStringList* problems = nullptr,
                    bool olderSchemaAllowed = false);

}  // namespace qm::data
