#include "activity/seasons_hub.h"

namespace qm::activity {

SeasonsHubPage::SeasonsHubPage(core::UserSettings& settings, core::Navigator& navigator)
    : settings_(settings), navigator_(navigator) {
    struct Line {
        const char* caption;
        int id;
    };
    static const Line lines[] = {
        {"Modules de Facturations", 0},
        {" Abonnement", 4007},
        {" ANCV", 4766},
        {" Billetterie", 4008},
        {" Billetterie avec Tickets", 4018},
        {" Bricolage", 4050},
        {" CESU", 4027},
        {" Cinéma", 4002},
        {" Facturations", 4032},
        {" Labos photos", 4019},
        {" Locations immobilières", 4020},
        {" Locations de véhicules", 4021},
        {" Loisirs de courte durée", 4001},
        {" Mutuelles", 4024},
        {" Piscine", 4004},
        {" Séjours enfant", 4023},
        {" Séjours famille", 4022},
        {" Tickets repas", 4005},
        {" Tourisme", 4028},
        {" Vacances famille", 4003},
        {" Vacances jeunes", 4011},
        {" Voyages", 4012},
        {"Modules de Remboursements", 0},
        {" BAFA", 4029},
        {" Centre aéré", 4009},
        {" Licences sportives", 4010},
        {" Multi-activités", 4051},
        {" Remboursements", 4017},
        {" Stages jeunes", 4026},
        {"Modules Evénementiels", 0},
        {" Bons d'achat", 4015},
    };
    for (const Line& l : lines) entries_.append({QString::fromUtf8(l.caption), l.id, l.id == 0});
}

void SeasonsHubPage::load() {
    for (SeasonsHubEntry& e : entries_)
        if (!e.isHeading())
            e.visible =
                settings_.value(QStringLiteral("Activités"), e.caption.trimmed()).toInt() != 0;
}

bool SeasonsHubPage::click(int navigatorId) {
    for (const SeasonsHubEntry& e : entries_)
        if (!e.isHeading() && e.navigatorId == navigatorId && e.visible) {
            navigator_.selectNavigatorItem(navigatorId);
            return true;
        }
    return false;
}

}  // namespace qm::activity
