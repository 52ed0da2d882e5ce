#include "app/current_user.h"

namespace qm::app {

const QList<int>& levels() {
    static const QList<int> list = {kLevelUtilisateur,        kLevelAnimateur,
                                    kLevelAdministrateur,     kLevelDeveloppeur,
                                    kLevelGestionParametrage, kLevelComptabilite};
    return list;
}

bool isKnownLevel(int level) {
    return levels().contains(level);
}

QString levelCaption(int level) {
    switch (level) {
        case kLevelAnimateur:
            return QStringLiteral("Animateur");
        case kLevelAdministrateur:
            return QStringLiteral("Administrateur");
        case kLevelDeveloppeur:
            return QStringLiteral("Développeur");
        case kLevelGestionParametrage:
            return QStringLiteral("Gestion et Paramétrage");
        case kLevelComptabilite:
            return QStringLiteral("Comptabilité");
        default:
            return QStringLiteral("Utilisateur");
    }
}

int effectiveLevel(int storedLevel) {
    // An unknown level would pass "level >= 3" tests and open administration menus: it is shown
    // as "Utilisateur", so it gets what a level-1 user gets.
    return isKnownLevel(storedLevel) ? storedLevel : kLevelUtilisateur;
}

}  // namespace qm::app
