#pragma once

#include <QString>

namespace qm::data {

// What every route of the schema upgrade (menu, login offer, administration tool) says when it
// is done, and the title of the notices about the database files.
inline const QString kDatabasesTitle = QStringLiteral("Bases de données Quilmera");
inline const QString kUpgradeDone = QStringLiteral("La mise à niveau est terminée !");

}  // namespace qm::data
