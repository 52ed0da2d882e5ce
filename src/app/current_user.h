#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qm::app {

// Levels of UTILISATEURS.UTIL_groupe.
enum Level : int {
    kLevelUtilisateur = 1,
    kLevelAnimateur = 2,
    kLevelAdministrateur = 3,
    kLevelDeveloppeur = 4,
    kLevelGestionParametrage = 10,
    kLevelComptabilite = 15,
};

// The six levels in the order of the level list.
const QList<int>& levels();
bool isKnownLevel(int level);
// Its caption; any other value reads as "Utilisateur".
QString levelCaption(int level);
// A stored level as the program treats it: Null, 0 and unknown values are level 1.
int effectiveLevel(int storedLevel);

// The user logged in for this run, with the restrictions kept for the whole run.
struct CurrentUser {
    qint64 enr = 0;
    QString login;  // as stored: upper case
    QString name;
    int level = kLevelUtilisateur;
    bool sansFacturation = false;
    bool sansRemboursement = false;
    bool consultation = false;  // read only
    bool modulesOnly = false;

    bool isLoggedIn() const { return enr != 0; }
    bool isAccountingOnly() const { return level == kLevelComptabilite; }
};

}  // namespace qm::app
