#include "app/menus.h"

#include <gtest/gtest.h>

#include <QSet>

#include "app/app_settings.h"
#include "app/current_user.h"
#include "app/ini_user_settings.h"
#include "core/services/user_settings.h"
#include "support/test_database.h"

using namespace qm::app;

namespace {

MenuContext contextFor(int level, const QStringList& modules = {}, const QStringList& tables = {}) {
    MenuContext c;
    c.level = level;
    const QSet<QString> on(modules.begin(), modules.end());
    const QSet<QString> there(tables.begin(), tables.end());
    c.moduleEnabled = [on](const QString& m) { return on.contains(m); };
    c.tableExists = [there](const QString& t) { return there.contains(t); };
    c.comptaFound = true;
    c.accountingYear = QStringLiteral("2024");
    return c;
}

QStringList texts(const ExplorerItem& item) {
    QStringList out;
    for (const ExplorerItem& c : item.children) out << c.text;
    return out;
}

struct LevelCase {
    int level;
    bool modulesOnly;
    bool tools;  // "ID_Options", "ID_Accès", "ID_Compactage"
    bool upgrade;
    bool macros;
    QStringList groups;
    bool statistics;
    bool queries;
    bool seasons;  // "Saisons et Plafonds" under "Paramétrage"
};

}  // namespace

TEST(Menus, ByLevelAndRestriction) {
    const QStringList all = {"Gestion", "Compta", "Paramétrage", "Tables"};
    const QList<LevelCase> cases = {
        {1, false, false, false, false, {"Gestion"}, false, false, false},
        {2, false, true, false, false, {"Gestion", "Compta"}, true, true, false},
        {2, true, true, false, false, {"Gestion", "Compta"}, false, false, false},
        {3, false, true, true, false, all, true, true, true},
        {3, true, true, true, false, all, false, false, true},
        {4, false, true, true, true, all, true, true, true},
        {10, false, false, true, true, {"Gestion", "Paramétrage", "Tables"}, false, true, false},
        {10, true, false, true, true, {"Gestion", "Paramétrage", "Tables"}, false, false, false},
        {15, false, true, false, false, {"Compta"}, false, false, false},
        // An unknown level is shown as "Utilisateur" and gets what level 1 gets.
        {7, false, false, false, false, {"Gestion"}, false, false, false},
        {0, false, false, false, false, {"Gestion"}, false, false, false},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("level %1%2")
                         .arg(c.level)
                         .arg(c.modulesOnly ? " modules only" : "")
                         .toStdString());
        MenuContext ctx = contextFor(c.level, {"Billetterie"});
        ctx.modulesOnly = c.modulesOnly;
        const ShellMenus m = buildShellMenus(ctx);
        EXPECT_EQ(m.commands.options, c.tools);
        EXPECT_EQ(m.commands.access, c.tools);
        EXPECT_EQ(m.commands.compaction, c.tools);
        EXPECT_EQ(m.commands.upgrade, c.upgrade);
        EXPECT_EQ(m.commands.macros, c.macros);
        EXPECT_EQ(m.groupKeys(), c.groups);
        if (const ExplorerGroup* g = m.group(QStringLiteral("Gestion"))) {
            EXPECT_EQ(g->find(3000) != nullptr, c.statistics);
            EXPECT_EQ(g->find(2000) != nullptr, c.queries);
            EXPECT_EQ(g->find(2001) != nullptr, c.queries);
            // The members' history and payments tabs and the ledger are not for modules-only
            // users; the modules are.
            const ExplorerItem* members = g->find(100);
            ASSERT_NE(members, nullptr);
            EXPECT_EQ(members->tabs.size(), c.modulesOnly ? 1 : 3);
            EXPECT_EQ(g->find(101) == nullptr, c.modulesOnly);
            EXPECT_EQ(g->find(1400) == nullptr, c.modulesOnly);
            EXPECT_NE(g->find(1000), nullptr);
        }
        if (const ExplorerGroup* p = m.group(QStringLiteral("Paramétrage"))) {
            EXPECT_EQ(p->find(4000) != nullptr, c.seasons);
        }
        EXPECT_EQ(canUpgradeDatabase(c.level), c.upgrade);
    }
}

TEST(Menus, AccountingGroupNeedsAYearAndHidesWorkFromReadOnlyUsers) {
    MenuContext noYear = contextFor(4);
    noYear.accountingYear.clear();
    EXPECT_EQ(buildShellMenus(noYear).group(QStringLiteral("Compta")), nullptr);
    MenuContext noCompta = contextFor(15);
    noCompta.comptaFound = false;
    EXPECT_TRUE(buildShellMenus(noCompta).groups.isEmpty());

    MenuContext ctx = contextFor(3);
    ctx.expandedCompta = true;
    const ExplorerGroup* full = nullptr;
    const ShellMenus m = buildShellMenus(ctx);
    full = m.group(QStringLiteral("Compta"));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->items.first().text, QStringLiteral("Exercice 2024"));
    EXPECT_EQ(texts(*full->find(7100)),
              QStringList({"Ventes", "Encaissements", "Achats", "Règlements", "Ecritures",
                           "Recherche de pièces"}));
    for (const ExplorerItem& top : full->items) EXPECT_TRUE(top.expanded);

    ctx.consultation = true;
    ctx.cashBasis = true;
    const ShellMenus readOnly = buildShellMenus(ctx);
    const ExplorerGroup* g = readOnly.group(QStringLiteral("Compta"));
    QStringList tops;
    for (const ExplorerItem& i : g->items) tops << i.text;
    EXPECT_EQ(tops, QStringList({"Exercice 2024", "Fichiers", "Editions"}));
    EXPECT_EQ(g->find(6001), nullptr);

    ctx.consultation = false;
    EXPECT_EQ(texts(*buildShellMenus(ctx).group(QStringLiteral("Compta"))->find(7100)),
              QStringList({"Ecritures", "Recherche de pièces"}));
}

TEST(Menus, ModulesFollowTheUserSwitchesAndTheTables) {
    MenuContext ctx =
        contextFor(4,
                   {"Vacances famille", "Tickets repas", "Conciergerie", "Rembt Vacances famille",
                    "Partner Jouet", "Billetteries", "Cinéma", "Médiathèque"},
                   {"VF_formules", "RESTAURANTS", "CONCIERGERIE", "MEDIA_articles"});
    const ShellMenus m = buildShellMenus(ctx);

    // Gestion: enabled modules whose table exists, "Partner Jouet" and "Billetteries" never.
    const ExplorerItem* modules = m.group(QStringLiteral("Gestion"))->find(1000);
    EXPECT_EQ(texts(*modules), QStringList({"Conciergerie", "Médiathèque", "Rembt Vacances famille",
                                            "Tickets repas", "Vacances famille"}));
    EXPECT_FALSE(modules->expanded);
    EXPECT_FALSE(modules->child(QStringLiteral("Tickets repas"))->expanded);
    EXPECT_EQ(modules->find(1900)->text, QStringLiteral("Pointage des Repas"));
    EXPECT_TRUE(modules->child(QStringLiteral("Médiathèque"))->expanded);

    // Paramétrage: no table test; "Billetteries" stays hidden while the module is not offered.
    const ExplorerGroup* settings = m.group(QStringLiteral("Paramétrage"));
    const ExplorerItem* settingsModules = settings->find(4500);
    EXPECT_EQ(texts(*settingsModules),
              QStringList({"Cinéma", "Conciergerie", "Médiathèque", "Partner Jouet",
                           "Rembt Vacances famille", "Tickets repas", "Vacances famille"}));
    const ExplorerItem* holidays = settingsModules->child(QStringLiteral("Vacances famille"));
    EXPECT_TRUE(holidays->expanded);
    EXPECT_EQ(texts(*holidays), QStringList({"Plafonds", "Grilles", "Formules"}));
    for (const ExplorerItem& sub : holidays->children) EXPECT_FALSE(sub.expanded);
    EXPECT_EQ(holidays->find(4548)->text, QStringLiteral("Grille n° 5"));
    EXPECT_EQ(settingsModules->child(QStringLiteral("Rembt Vacances famille"))->id, 0);
    EXPECT_EQ(settingsModules->child(QStringLiteral("Partner Jouet"))->id, 4775);

    const ExplorerItem* seasons = settings->find(4000);
    EXPECT_EQ(seasons->child(QStringLiteral("Conciergerie"))->id, 0);
    EXPECT_EQ(seasons->child(QStringLiteral("Billetteries"))->id, 0);
    EXPECT_EQ(seasons->child(QStringLiteral("Cinéma"))->id, 4002);
    EXPECT_FALSE(seasons->expanded);

    ctx.billetteriesEnabled = true;
    EXPECT_NE(buildShellMenus(ctx).group(QStringLiteral("Paramétrage"))->find(4774), nullptr);
}

TEST(Menus, TransferItemsOfTheMembers) {
    MenuContext ctx = contextFor(3, {"Multi-activités"}, {"MA"});
    EXPECT_EQ(texts(*buildShellMenus(ctx).group(QStringLiteral("Gestion"))->find(100)),
              QStringList({"Prélèvements", "Virements", "Grand-Livre"}));
    ctx.baseName = QStringLiteral("Quilmera Ulvix");
    EXPECT_EQ(texts(*buildShellMenus(ctx).group(QStringLiteral("Gestion"))->find(100)),
              QStringList({"Prélèvements", "Grand-Livre"}));
    ctx.baseName = QStringLiteral("Quilmera");
    ctx.tableExists = [](const QString&) { return false; };
    EXPECT_EQ(texts(*buildShellMenus(ctx).group(QStringLiteral("Gestion"))->find(100)),
              QStringList({"Grand-Livre"}));
}

namespace {
class MenusFromDatabase : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(MenusFromDatabase);
}  // namespace

TEST_P(MenusFromDatabase, ContextReadsTheUserSwitches) {
    qm::test::TestDatabase db;
    qm::core::MemoryUserSettings user(QStringLiteral("ADMIN"));
    user.setValue(kActivitesSection, QStringLiteral("Billetterie"), QStringLiteral("-1"));
    user.setValue(kActivitesSection, QStringLiteral("Cinéma"), QStringLiteral("0"));
    user.setValue(kErgonomieSection, QStringLiteral("Expanded_Tables"), QStringLiteral("1"));
    CurrentUser admin;
    admin.level = 3;
    const AppSettings settings = loadSettings(db.conn());
    const ShellMenus m = buildShellMenus(menuContext(admin, settings, user, db.conn()));
    EXPECT_EQ(texts(*m.group(QStringLiteral("Gestion"))->find(1000)), QStringList({"Billetterie"}));
    EXPECT_TRUE(m.group(QStringLiteral("Tables"))->items.first().expanded);
    EXPECT_EQ(m.group(QStringLiteral("Compta")), nullptr);  // no current year set
}
