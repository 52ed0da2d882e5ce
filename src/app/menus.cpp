#include "app/menus.h"

#include "app/app_settings.h"
#include "app/current_user.h"
#include "app/ini_user_settings.h"
#include "core/services/user_settings.h"
#include "data/connection.h"
#include "data/schema_tests.h"
#include "rules/activity_registry/activity_registry.h"

namespace qm::app {

namespace {

const QString kHint = QStringLiteral("Pour garder ouvert, cliquez sur");

ExplorerItem item(const QString& text, int id, int picture, bool expanded = false,
                  QList<ExplorerItem> children = {}) {
    ExplorerItem i;
    i.text = text;
    i.id = id;
    i.picture = picture;
    i.expanded = expanded;
    i.children = std::move(children);
    return i;
}

ExplorerItem itemOf(const rules::MenuEntry& e) {
    ExplorerItem i = item(e.text, e.id, e.picture, e.expanded);
    for (const rules::MenuEntry& child : e.children) i.children << itemOf(child);
    return i;
}

const QList<rules::ModuleListing>& modules() {
    return rules::activityModules();
}

bool enabled(const MenuContext& c, const QString& module) {
    return c.moduleEnabled && c.moduleEnabled(module);
}

bool tableThere(const MenuContext& c, const QString& table) {
    return c.tableExists && c.tableExists(table);
}

ExplorerGroup gestionGroup(const MenuContext& c, int level) {
    ExplorerGroup g{QStringLiteral("Gestion"),
                    QStringLiteral("Gestion"),
                    QStringLiteral("Liste des Dossiers"),
                    kHint,
                    {}};
    ExplorerItem top = item(c.programTitle, 1, 0, true);

    ExplorerItem members = item(QStringLiteral("Adhérents"), 100, 1);
    members.tabs << QStringLiteral("Liste");
    if (!c.modulesOnly)
        members.tabs << QStringLiteral("Historique") << QStringLiteral("Règlements");
    if (c.baseName == QLatin1String("Quilmera Nardel") ||
        c.baseName == QLatin1String("Quilmera Ulvix")) {
        members.children << item(QStringLiteral("Prélèvements"), 102, 17);
    } else if (enabled(c, QStringLiteral("Multi-activités")) &&
               tableThere(c, QStringLiteral("MA"))) {
        members.children << item(QStringLiteral("Prélèvements"), 102, 17)
                         << item(QStringLiteral("Virements"), 103, 17);
    }
    if (!c.modulesOnly)
        members.children << item(QStringLiteral("Grand-Livre"), 101, 14);
    top.children << members;

    ExplorerItem modulesItem = item(QStringLiteral("Modules"), 1000, 4, c.expandedGestion);
    for (const rules::ModuleListing& m : modules()) {
        if (m.table.isEmpty() || !enabled(c, m.module.name) || !tableThere(c, m.table))
            continue;
        ExplorerItem i = item(m.module.name, m.gestionId, 4, m.module.gestionExpanded);
        for (const rules::MenuEntry& e : m.module.gestionChildren) i.children << itemOf(e);
        modulesItem.children << i;
    }
    top.children << modulesItem;

    if (!c.modulesOnly)
        top.children << item(QStringLiteral("Ventes"), 1400, 20)
                     << item(QStringLiteral("Encaissements"), 1500, 13)
                     << item(QStringLiteral("Etat des Stocks"), 1700, 14);

    // Statistics and queries come with the level (levels 1 and 15 have neither).
    if (level >= kLevelAnimateur && level != kLevelComptabilite) {
        if (level != kLevelGestionParametrage && !c.modulesOnly)
            top.children << item(QStringLiteral("Statistiques"), 3000, 7);
        if (!c.modulesOnly)
            top.children << item(QStringLiteral("Requêtes"), 2000, 5, c.expandedGestion,
                                 {item(QStringLiteral("Adhérents et Ayants droit"), 2001, 6)});
    }
    g.items << top;
    return g;
}

ExplorerGroup comptaGroup(const MenuContext& c) {
    ExplorerGroup g{QStringLiteral("Compta"),
                    QStringLiteral("Comptabilité"),
                    QStringLiteral("Comptabilité"),
                    kHint,
                    {}};
    const bool open = c.expandedCompta;

    ExplorerItem year = item(QStringLiteral("Exercice ") + c.accountingYear, 6000, 0, open);
    if (!c.consultation)
        year.children << item(QStringLiteral("Paramètres"), 6001, 1);
    g.items << year;

    g.items << item(
        QStringLiteral("Fichiers"), 7000, 2, open,
        {item(QStringLiteral("Historique"), 7101, 10), item(QStringLiteral("Journaux"), 7002, 3),
         item(QStringLiteral("Plan comptable"), 7003, 4),
         item(QStringLiteral("Fournisseurs"), 7004, 5), item(QStringLiteral("Clients"), 7005, 6),
         item(QStringLiteral("Plan analytique"), 7006, 7)});

    if (!c.consultation) {
        ExplorerItem entries = item(QStringLiteral("Saisies"), 7100, 9, open);
        if (!c.cashBasis)
            entries.children << item(QStringLiteral("Ventes"), 7211, 28)
                             << item(QStringLiteral("Encaissements"), 7212, 29)
                             << item(QStringLiteral("Achats"), 7213, 30)
                             << item(QStringLiteral("Règlements"), 7214, 31);
        entries.children << item(QStringLiteral("Ecritures"), 7200, 8)
                         << item(QStringLiteral("Recherche de pièces"), 7201, 34);
        g.items << entries;

        g.items << item(QStringLiteral("Traitements"), 7209, 11, open,
                        {item(QStringLiteral("Remise de chèques"), 7270, 23),
                         item(QStringLiteral("Rapprochement bancaire"), 7230, 14),
                         item(QStringLiteral("Lettrage"), 7220, 13),
                         item(QStringLiteral("Validation du brouillard"), 7210, 12),
                         item(QStringLiteral("Clôture"), 7260, 16)});
    }

    g.items << item(
        QStringLiteral("Editions"), 7400, 17, open,
        {item(QStringLiteral("Ecritures non lettrées"), 7407, 22),
         item(QStringLiteral("Journaux"), 7401, 18), item(QStringLiteral("Balances"), 7402, 19),
         item(QStringLiteral("Grand Livre"), 7403, 20),
         item(QStringLiteral("Analytique (Budget)"), 7404, 21),
         item(QStringLiteral("Analytique (Grand Livre)"), 7408, 33),
         item(QStringLiteral("Bilan"), 7405, 24),
         item(QStringLiteral("Compte de résultat"), 7406, 25),
         item(QStringLiteral("Fichier des Ecritures Comptables"), 7409, 35)});
    return g;
}

ExplorerGroup settingsGroup(const MenuContext& c, int level) {
    ExplorerGroup g{QStringLiteral("Paramétrage"),
                    QStringLiteral("Paramétrage"),
                    QStringLiteral("Paramétrage"),
                    kHint,
                    {}};

    ExplorerItem settings = item(QStringLiteral("Modules"), 4500, 9, c.expandedParametrage);
    for (const rules::ModuleListing& m : modules()) {
        if (m.module.needsTicketingGroups && !c.billetteriesEnabled)
            continue;
        if (!enabled(c, m.module.name))
            continue;
        ExplorerItem i = item(m.module.name, m.module.settingsId, m.module.settingsPicture, true);
        for (const rules::MenuEntry& e : m.module.settingsChildren) i.children << itemOf(e);
        settings.children << i;
    }
    g.items << settings;

    if (level != kLevelGestionParametrage) {
        ExplorerItem seasons =
            item(QStringLiteral("Saisons et Plafonds"), 4000, 9, c.expandedParametrage);
        for (const rules::ModuleListing& m : modules())
            if (enabled(c, m.module.name))
                seasons.children << item(m.module.name, m.seasonsId, 10);
        g.items << seasons;
    }
    return g;
}

ExplorerGroup tablesGroup(const MenuContext& c) {
    ExplorerGroup g{
        QStringLiteral("Tables"), QStringLiteral("Tables"), QStringLiteral("Tables"), kHint, {}};
    g.items << item(QStringLiteral("Tables"), 5000, 11, c.expandedTables,
                    {item(QStringLiteral("Articles"), 5008, 21, true),
                     item(QStringLiteral("Commissions"), 5001, 15, true),
                     item(QStringLiteral("Enfants à charge"), 5007, 16, true),
                     item(QStringLiteral("Mode de Règlements"), 5004, 17, true),
                     item(QStringLiteral("Organisme"), 5002, 2, true),
                     item(QStringLiteral("Référence Impôt sur les revenus"), 5003, 18, true),
                     item(QStringLiteral("Situation des Conjoints"), 5005, 19, true),
                     item(QStringLiteral("Situation des Enfants"), 5006, 1, true)});
    return g;
}

}  // namespace

const ExplorerItem* ExplorerItem::find(int navigatorId) const {
    if (id == navigatorId && navigatorId != 0)
        return this;
    for (const ExplorerItem& c : children)
        if (const ExplorerItem* found = c.find(navigatorId))
            return found;
    return nullptr;
}

const ExplorerItem* ExplorerItem::child(const QString& childText) const {
    for (const ExplorerItem& c : children)
        if (c.text == childText)
            return &c;
    return nullptr;
}

const ExplorerItem* ExplorerGroup::find(int navigatorId) const {
    for (const ExplorerItem& i : items)
        if (const ExplorerItem* found = i.find(navigatorId))
            return found;
    return nullptr;
}

const ExplorerGroup* ShellMenus::group(const QString& key) const {
    for (const ExplorerGroup& g : groups)
        if (g.key == key)
            return &g;
    return nullptr;
}

QStringList ShellMenus::groupKeys() const {
    QStringList keys;
    for (const ExplorerGroup& g : groups) keys << g.key;
    return keys;
}

const QStringList& moduleList() {
    static const QStringList names = [] {
        QStringList n;
        for (const rules::ModuleListing& m : modules()) n << m.module.name;
        return n;
    }();
    return names;
}

bool canUpgradeDatabase(int level) {
    return level == kLevelAdministrateur || level == kLevelDeveloppeur ||
           level == kLevelGestionParametrage;
}

QString upgradeRefusedMessage() {
    return QStringLiteral(
        "La base de données doit être mise à niveau pour cette version de Quilmera.\n"
        "Demandez à un administrateur de lancer la « Mise à niveau de la base de données ».");
}

MenuContext menuContext(const CurrentUser& user, const AppSettings& settings,
                        const core::UserSettings& userSettings, data::Connection& conn) {
    MenuContext c;
    c.level = user.level;
    c.modulesOnly = user.modulesOnly;
    c.consultation = user.consultation;
    c.baseName = conn.target().baseName;
    c.moduleEnabled = [&userSettings](const QString& module) {
        return isSwitchOn(userSettings.value(kActivitesSection, module));
    };
    c.tableExists = [&conn](const QString& table) { return data::tableExists(conn, table); };
    const auto expanded = [&userSettings](const QString& value) {
        return isSwitchOn(userSettings.value(kErgonomieSection, value));
    };
    c.expandedGestion = expanded(QStringLiteral("Expanded_Gestion"));
    c.expandedParametrage = expanded(QStringLiteral("Expanded_Paramétrage"));
    c.expandedTables = expanded(QStringLiteral("Expanded_Tables"));
    c.expandedCompta = expanded(QStringLiteral("Expanded_Compta"));
    c.comptaFound = conn.isComptaOpen();
    c.accountingYear = settings.accountingYear();
    c.cashBasis = settings.cashBasis();
    c.compactionAvailable = !conn.target().isPostgres();
    return c;
}

ShellMenus buildShellMenus(const MenuContext& context) {
    const int level = effectiveLevel(context.level);
    const bool accountingOnly = level == kLevelComptabilite;
    ShellMenus m;

    const bool tools = level != kLevelUtilisateur && level != kLevelGestionParametrage;
    m.commands.options = tools;
    m.commands.access = tools;
    m.commands.compaction = tools && context.compactionAvailable;
    m.commands.upgrade = canUpgradeDatabase(level);
    m.commands.macros = level == kLevelDeveloppeur || level == kLevelGestionParametrage;

    m.accountingYearLoaded = context.comptaFound && !context.accountingYear.isEmpty();

    if (!accountingOnly)
        m.groups << gestionGroup(context, level);
    const bool seesAccounting = level != kLevelUtilisateur && level != kLevelGestionParametrage;
    if (seesAccounting && m.accountingYearLoaded)
        m.groups << comptaGroup(context);
    if (level >= kLevelAdministrateur && !accountingOnly) {
        m.groups << settingsGroup(context, level);
        m.groups << tablesGroup(context);
    }
    return m;
}

}  // namespace qm::app
