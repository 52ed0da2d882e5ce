#include "rules/activity_registry/activity_registry.h"

#include <gtest/gtest.h>

#include <QSet>

#include "rules/settings_reads.h"

using namespace qm::rules;

namespace {

TEST(ActivityRegistry, EveryCodeHasOneEntryWithItsLabelAndProducts) {
    struct Code {
        const char* code;
        const char* label;
        QStringList products;
    };
    const Code codes[] = {
        {"ACD", "Loisirs de courte durée", {"ACD"}},
        {"ANCV", "ANCV", {"ANCV"}},
        {"Abonnement", "Abonnement", {"ABONNEMENTS"}},
        {"BA", "Bons d'achat", {"BONSACHAT"}},
        {"BAFA", "BAFA", {"BAFA"}},
        {"Billetterie", "Billetterie", {"BILLETTERIES", "SPECTACLES"}},
        {"Billetterie2", "Billetterie avec tickets", {"BILLETTERIES_tickets"}},
        {"Bricolage", "Bricolage", {"BRICOLAGE"}},
        {"CAERE", "Centre aéré", {"CAERES"}},
        {"CD", "CESU", {"CD"}},
        {"Cinéma", "Cinéma", {"CINEMAS"}},
        {"CONCI", "Conciergerie", {"CONCIERGERIE"}},
        {"Culture", "Activités Culturelles", {"CULTURES"}},
        {"Facturation", "Facturation", {"FACTURATIONS"}},
        {"Labo Photos", "Labos photos", {"PHOTOS"}},
        {"LS", "Licences sportives", {"LS"}},
        {"Locations", "Locations immobilières", {"LOCATIONS"}},
        {"Véhicules", "Locations de véhicules", {"VEHICULES"}},
        {"MA", "Multi-activités", {"MA"}},
        {"Médiathèque", "Médiathèque", {"MEDIA_articles", "MEDIA_operations"}},
        {"MUTUELLE", "Mutuelles", {"MUTUELLES"}},
        {"Piscine", "Piscine", {"PISCINES"}},
        {"Prêt", "Prêt au personnel", {"PRETS"}},
        {"REMBT", "Remboursement", {"REMBTS"}},
        {"Restaurant", "Tickets repas", {"RESTAURANTS"}},
        {"SE", "Séjours enfant", {"SE"}},
        {"SF", "Séjours famille", {"SF"}},
        {"SF2", "Rembt Séjours famille", {"SF"}},
        {"SJ", "Séjours jeunes", {"SJ"}},
        {"TO", "Tourisme", {"TO"}},
        {"VE", "Vacances jeunes", {"VE"}},
        {"VF", "Vacances famille", {"VF_formules"}},
        {"VF2", "Rembt VF", {"VF_formules"}},
        {"VENTES", "Ventes d'articles", {"ARTICLES"}},
        {"Voyages", "Voyages", {"VOYAGES"}},
    };
    EXPECT_EQ(activities().size(), std::size(codes));
    for (const Code& c : codes) {
        const ActivityDescriptor* a = findActivity(QString::fromUtf8(c.code));
        ASSERT_NE(a, nullptr) << c.code;
        EXPECT_EQ(a->code, QString::fromUtf8(c.code));
        EXPECT_EQ(a->caption, QString::fromUtf8(c.label)) << c.code;
        EXPECT_EQ(a->productTables, c.products) << c.code;
        // Every activity tells the history how to recap its rows.
        EXPECT_FALSE(a->history.dateStart.isEmpty()) << c.code;
        EXPECT_FALSE(a->history.description.isEmpty()) << c.code;
    }
}

TEST(ActivityRegistry, LooksUpByCodeFormAndNavigatorId) {
    // Codes without case, and the alias the history reads for service vouchers.
    EXPECT_EQ(findActivity("mutuelle")->code, "MUTUELLE");
    EXPECT_EQ(findActivity("CESU")->code, "CD");
    EXPECT_EQ(findActivity(""), nullptr);
    EXPECT_EQ(findActivity("Inconnu"), nullptr);

    struct Case {
        const char* form;
        const char* code;
    };
    for (const Case& c : {Case{"frmCinéma2", "Cinéma"}, Case{"frmCESUSaisons", "CD"},
                          Case{"frmBilletterie3Saisons", "Billetterie2"},
                          Case{"frmRemboursement", "REMBT"}, Case{"frmVentes", "VENTES"}}) {
        const ActivityDescriptor* a = findActivityByForm(QString::fromUtf8(c.form));
        ASSERT_NE(a, nullptr) << c.form;
        EXPECT_EQ(a->code, QString::fromUtf8(c.code)) << c.form;
    }
    // Form names compare exactly.
    EXPECT_EQ(findActivityByForm("frmcinéma"), nullptr);
    EXPECT_EQ(findActivityByForm("frmOD"), nullptr);

    struct Id {
        int id;
        const char* code;
    };
    for (const Id& c : {Id{1009, "Billetterie"}, Id{4008, "Billetterie"}, Id{4661, "Billetterie"},
                        Id{1002, "Cinéma"}, Id{1400, "VENTES"}}) {
        const ActivityDescriptor* a = findActivityById(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->code, QString::fromUtf8(c.code)) << c.id;
    }
    EXPECT_EQ(findActivityById(0), nullptr);
    EXPECT_EQ(findActivityById(100), nullptr);

    // Sheets, picks and seasons windows are unique across the registry.
    QSet<QString> forms, labels;
    int picks = 0;
    for (const ActivityDescriptor& a : activities()) {
        for (const ActivitySheet& s : a.sheets) {
            EXPECT_FALSE(forms.contains(s.form)) << qPrintable(s.form);
            forms << s.form;
            for (const MemberPick& p : s.picks) {
                EXPECT_FALSE(labels.contains(p.label)) << qPrintable(p.label);
                labels << p.label;
                ++picks;
            }
        }
        for (const SeasonsWindow& w : a.seasons) {
            EXPECT_FALSE(forms.contains(w.form)) << qPrintable(w.form);
            forms << w.form;
        }
    }
    EXPECT_EQ(picks, 37);
    EXPECT_EQ(askingPicks().size(), 37);
    EXPECT_EQ(findAskingPick("Médiathèque2").sheet->form, "frmMédia");
    EXPECT_EQ(findAskingPick("billetterie").activity, nullptr);
}

TEST(ActivityRegistry, BalanceSidesAndSeasonRulesAnswerAsBefore) {
    struct Balance {
        const char* code;
        BalanceSide side;
    };
    for (const Balance& c :
         {Balance{"Médiathèque", BalanceSide::None}, Balance{"Mutuelle", BalanceSide::None},
          Balance{"MUTUELLE", BalanceSide::None}, Balance{"BAFA", BalanceSide::Council},
          Balance{"ls", BalanceSide::Council}, Balance{"CAERE", BalanceSide::Council},
          Balance{"REMBT", BalanceSide::Council}, Balance{"SJ", BalanceSide::Council},
          Balance{"MA", BalanceSide::Council}, Balance{"VF2", BalanceSide::Council},
          Balance{"SF2", BalanceSide::Council}, Balance{"VF", BalanceSide::Family},
          Balance{"Billetterie", BalanceSide::Family}, Balance{"CESU", BalanceSide::Family},
          Balance{"Inconnu", BalanceSide::Family}})
        EXPECT_EQ(balanceSideOf(QString::fromUtf8(c.code)), c.side) << c.code;

    struct Count {
        const char* form;
        SeasonCount count;
    };
    for (const Count& c : {Count{"frmANCV", SeasonCount::FirstTwoQuantities},
                           Count{"frmBilletterie2", SeasonCount::CouncilOrChildTickets},
                           Count{"frmCinéma", SeasonCount::SoldTicketKinds},
                           Count{"frmCinéma2", SeasonCount::SoldTicketKinds},
                           Count{"frmCentreAéré", SeasonCount::ChildQuantity},
                           Count{"frmPiscine", SeasonCount::AdultAndChildQuantity},
                           Count{"frmRemboursement", SeasonCount::RefundsByClass},
                           Count{"frmVoyage", SeasonCount::Registrations}})
        EXPECT_EQ(findActivityByForm(QString::fromUtf8(c.form))->seasonCount, c.count) << c.form;
}

TEST(ActivityRegistry, ModulesKeepTheirOrderIdsAndEntries) {
    const QStringList names = {"Abonnement",
                               "Activités Culturelles",
                               "ANCV",
                               "BAFA",
                               "Billetterie",
                               "Billetterie avec Tickets",
                               "Billetteries",
                               "Bons d'achat",
                               "Bricolage",
                               "Centre aéré",
                               "CESU",
                               "Cinéma",
                               "Conciergerie",
                               "Facturations",
                               "Labos photos",
                               "Licences sportives",
                               "Locations immobilières",
                               "Locations de véhicules",
                               "Loisirs de courte durée",
                               "Médiathèque",
                               "Multi-activités",
                               "Mutuelles",
                               "Partner Jouet",
                               "Piscine",
                               "Prêts au personnel",
                               "Remboursements",
                               "Rembt Séjours famille",
                               "Rembt Vacances famille",
                               "Séjours enfant",
                               "Séjours famille",
                               "Stages jeunes",
                               "Tickets repas",
                               "Tourisme",
                               "Vacances famille",
                               "Vacances jeunes",
                               "Voyages"};
    EXPECT_EQ(activityModuleNames(), names);

    struct Ids {
        const char* name;
        const char* table;
        int gestion, settings, seasons;
    };
    const Ids cases[] = {
        {"Billetterie avec Tickets", "BILLETTERIES_tickets", 1019, 4662, 4018},
        {"Billetteries", "", 0, 4774, 0},
        {"Conciergerie", "CONCIERGERIE", 1052, 4792, 0},
        {"Médiathèque", "MEDIA_articles", 1033, 4776, 4033},
        {"Rembt Séjours famille", "SF", 1054, 0, 0},
        {"Vacances jeunes", "VE", 1012, 4721, 4011},
    };
    for (const Ids& c : cases) {
        const auto it = std::find_if(
            activityModules().cbegin(), activityModules().cend(),
            [&](const ModuleListing& m) { return m.module.name == QString::fromUtf8(c.name); });
        ASSERT_NE(it, activityModules().cend()) << c.name;
        EXPECT_EQ(it->table, QString::fromUtf8(c.table)) << c.name;
        EXPECT_EQ(it->gestionId, c.gestion) << c.name;
        EXPECT_EQ(it->module.settingsId, c.settings) << c.name;
        EXPECT_EQ(it->seasonsId, c.seasons) << c.name;
    }
}

}  // namespace
