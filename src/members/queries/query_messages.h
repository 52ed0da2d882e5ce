#pragma once

#include <QString>

namespace qm::members::queries {

// The messages of the query, statistics and history windows.
inline const QString kQueryTitle = QStringLiteral("Quilmera - Requête OD et AD");
inline const QString kQueryFailed = QStringLiteral("La requête est erronée !");
inline const QString kQueryEmpty =
    QStringLiteral("La requête ne peut afficher aucune information !");
inline const QString kDateWrong = QStringLiteral("La date est erronée !");
inline const QString kDateTitle = QStringLiteral("Contrôle de la saisie");

}  // namespace qm::members::queries
