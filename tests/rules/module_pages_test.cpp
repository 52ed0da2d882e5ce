// The shell's pages of sheets, settings and seasons list their module entries from the registry:
// each heading's entries, in order, with the window each opens.
#include <gtest/gtest.h>

#include "rules/activity_registry/activity_registry.h"

using namespace qm::rules;

namespace {

QStringList entries(ModulePage page, ModuleGroup group) {
    QStringList out;
    for (const ModulePageEntry& e : modulePageEntries(page, group))
        out << e.caption + QLatin1Char(':') + QString::number(e.navigatorId);
    return out;
}

QStringList expected(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

TEST(ModulePages, EachHeadingListsItsModulesInOrder) {
    struct Case {
        ModulePage page;
        ModuleGroup group;
        const char* entries;  // " caption:id" separated by "|"; empty: none
    };
    const Case cases[] = {
        {ModulePage::Sheets, ModuleGroup::Top, " Médiathèque:1033"},
        {ModulePage::Sheets, ModuleGroup::Invoicing,
         " Abonnement:1008| Activités Culturelles:1030| ANCV:1025| Billetterie:1009|"
         " Billetterie avec Tickets:1019| Bricolage:1050| CESU:1027| Cinéma:1002|"
         " Facturations:1032| Labos photos:1018| Locations immobilières:1020|"
         " Locations de véhicules:1021| Loisirs de courte durée:1001| Mutuelles:1006|"
         " Piscine:1004| Prêts au personnel:1031| Séjours enfant:1023| Séjours famille:1022|"
         " Tickets repas:1005| Tourisme:1028| Vacances famille:1003| Vacances jeunes:1012|"
         " Voyages:1013"},
        {ModulePage::Sheets, ModuleGroup::Refunds,
         " BAFA:1029| Centre aéré:1010| Licences sportives:1011| Multi-activités:1051|"
         " Remboursements:1017| Stages jeunes:1026"},
        {ModulePage::Sheets, ModuleGroup::Events, " Bons d'achat:1016"},
        {ModulePage::Settings, ModuleGroup::Top, ""},
        {ModulePage::Settings, ModuleGroup::Invoicing,
         " Abonnement:4641| Activités Culturelles:4771| ANCV:4766| Billetterie:4661|"
         " Billetterie avec Tickets:4662| Billetteries:4774| Bricolage:4790| CESU:4768|"
         " Cinéma:4521| Conciergerie:4792| Facturations:4773| Labos photos:4522|"
         " Locations immobilières:4761| Locations de véhicules:4762|"
         " Loisirs de courte durée:4501| Mutuelles:4601| Piscine:4561|"
         " Prêts au personnel:4772| Séjours enfant:4764| Séjours famille:4763|"
         " Tickets repas:4581| Tourisme:4769| Vacances famille:4541| Vacances jeunes:4721|"
         " Voyages:4741"},
        {ModulePage::Settings, ModuleGroup::Refunds,
         " BAFA:4770| Centre aéré:4681| Licences sportives:4701| Multi-activités:4791|"
         " Remboursements:4760| Stages jeunes:4767"},
        {ModulePage::Settings, ModuleGroup::Events,
         " Bons d'achat:4801| Partner Jouet:4775| Médiathèque:4776"},
        {ModulePage::Seasons, ModuleGroup::Invoicing,
         " Abonnement:4007| ANCV:4766| Billetterie:4008| Billetterie avec Tickets:4018|"
         " Bricolage:4050| CESU:4027| Cinéma:4002| Facturations:4032| Labos photos:4019|"
         " Locations immobilières:4020| Locations de véhicules:4021|"
         " Loisirs de courte durée:4001| Mutuelles:4024| Piscine:4004| Séjours enfant:4023|"
         " Séjours famille:4022| Tickets repas:4005| Tourisme:4028| Vacances famille:4003|"
         " Vacances jeunes:4011| Voyages:4012"},
        {ModulePage::Seasons, ModuleGroup::Refunds,
         " BAFA:4029| Centre aéré:4009| Licences sportives:4010| Multi-activités:4051|"
         " Remboursements:4017| Stages jeunes:4026"},
        {ModulePage::Seasons, ModuleGroup::Events, " Bons d'achat:4015"},
    };
    for (const Case& c : cases) {
        const QStringList want = *c.entries ? expected(c.entries) : QStringList();
        EXPECT_EQ(entries(c.page, c.group), want)
            << "page " << int(c.page) << ", heading " << int(c.group);
    }
}

}  // namespace
