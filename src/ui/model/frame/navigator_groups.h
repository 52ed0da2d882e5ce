#pragma once

#include <QString>

namespace qm::ui {

// The explorer groups, by a form's navigator id.
enum class NavigatorGroup { None, Gestion, Parametrage, Tables, Compta };

// 0–3999 Gestion, 4000–4999 Paramétrage, 5000–5999 Tables, 6000–7999 Compta; None otherwise.
NavigatorGroup navigatorGroupOf(int id);
// The group's key in the explorer ("Gestion", "Paramétrage", "Tables", "Compta"); empty for None.
QString navigatorGroupKey(NavigatorGroup group);

}  // namespace qm::ui
