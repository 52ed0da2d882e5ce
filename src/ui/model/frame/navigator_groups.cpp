#include "ui/model/frame/navigator_groups.h"

namespace qm::ui {

NavigatorGroup navigatorGroupOf(int id) {
    if (id < 0)
        return NavigatorGroup::None;
    if (id <= 3999)
        return NavigatorGroup::Gestion;
    if (id <= 4999)
        return NavigatorGroup::Parametrage;
    if (id <= 5999)
        return NavigatorGroup::Tables;
    if (id <= 7999)
        return NavigatorGroup::Compta;
    return NavigatorGroup::None;
}

QString navigatorGroupKey(NavigatorGroup group) {
    switch (group) {
        case NavigatorGroup::Gestion:
            return QStringLiteral("Gestion");
        case NavigatorGroup::Parametrage:
            return QString::fromUtf8("Paramétrage");
        case NavigatorGroup::Tables:
            return QStringLiteral("Tables");
        case NavigatorGroup::Compta:
            return QStringLiteral("Compta");
        case NavigatorGroup::None:
            break;
    }
    return {};
}

}  // namespace qm::ui
