#pragma once

#include <QString>

#include "app/current_user.h"

namespace qm::data {
class Connection;
}

namespace qm::app {

inline const QString kLoginTitle = QStringLiteral("Login");
inline const QString kLoginRefused =
    QStringLiteral("Nom d'utilisateur ou mot de passe incorrect !");

struct LoginResult {
    bool accepted = false;
    CurrentUser user;
    // A password kept in the clear by an older version was replaced by its hash.
    bool passwordRehashed = false;
};

// "Connexion": the login is compared without case (logins are stored upper case) with the active
// users; the first row whose password accepts the typed one is used. A user without password
// (Null) accepts any password. A password found in the clear verifies once and is re-hashed. An
// empty login, an unknown login, a wrong password and an inactive user are refused alike.
LoginResult checkLogin(data::Connection& conn, const QString& login, const QString& password);

}  // namespace qm::app
