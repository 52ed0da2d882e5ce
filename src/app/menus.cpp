#include "app/menus.h"

#include "app/app_settings.h"
#include "app/current_user.h"
#include "app/ini_user_settings.h"
#include "core/services/user_settings.h"
#include "data/connection.h"
#include "data/schema_tests.h"

namespace qm::app {

namespace {

// One activity module: its table and id in the group "Gestion" (no table: not listed there), its
// id under "Modules" and under "Saisons et Plafonds" of the group "Paramétrage" (0: none).
struct Module {
    QString name;
    QString table;
    int gestionId;
    int settingsId;
    int seasonsId;
};

const QList<Module>& modules() {
    static const QList<Module> list = {
        {QStringLiteral("Abonnement"), QStringLiteral("ABONNEMENTS"), 1008, 4641, 4007},
        {QStringLiteral("Activités Culturelles"), QStringLiteral("CULTURES"), 1030, 4771, 4030},
        {QStringLiteral("ANCV"), QStringLiteral("ANCV"), 1025, 4766, 4025},
        {QStringLiteral("BAFA"), QStringLiteral("BAFA"), 1029, 4770, 4029},
        {QStringLiteral("Billetterie"), QStringLiteral("BILLETTERIES"), 1009, 4661, 4008},
        {QStringLiteral("Billetterie avec Tickets"), QStringLiteral("BILLETTERIES_tickets"), 1019,
         4662, 4018},
        {QStringLiteral("Billetteries"), QString(), 0, 4774, 0},
        {QStringLiteral("Bons d'achat"), QStringLiteral("BONSACHAT"), 1016, 4801, 4015},
        {QStringLiteral("Bricolage"), QStringLiteral("BRICOLAGE"), 1050, 4790, 4050},
        {QStringLiteral("Centre aéré"), QStringLiteral("CAERES"), 1010, 4681, 4009},
        {QStringLiteral("CESU"), QStringLiteral("CD"), 1027, 4768, 4027},
        {QStringLiteral("Cinéma"), QStringLiteral("CINEMAS"), 1002, 4521, 4002},
        {QStringLiteral("Conciergerie"), QStringLiteral("CONCIERGERIE"), 1052, 4792, 0},
        {QStringLiteral("Facturations"), QStringLiteral("FACTURATIONS"), 1032, 4773, 4032},
        {QStringLiteral("Labos photos"), QStringLiteral("PHOTOS"), 1018, 4522, 4019},
        {QStringLiteral("Licences sportives"), QStringLiteral("LS"), 1011, 4701, 4010},
        {QStringLiteral("Locations immobilières"), QStringLiteral("LOCATIONS"), 1020, 4761, 4020},
        {QStringLiteral("Locations de véhicules"), QStringLiteral("VEHICULES"), 1021, 4762, 4021},
        {QStringLiteral("Loisirs de courte durée"), QStringLiteral("ACD"), 1001, 4501, 4001},
        {QStringLiteral("Médiathèque"), QStringLiteral("MEDIA_articles"), 1033, 4776, 4033},
        {QStringLiteral("Multi-activités"), QStringLiteral("MA"), 1051, 4791, 4051},
        {QStringLiteral("Mutuelles"), QStringLiteral("MUTUELLES"), 1006, 4601, 4024},
        {QStringLiteral("Partner Jouet"), QString(), 0, 4775, 0},
        {QStringLiteral("Piscine"), QStringLiteral("PISCINES"), 1004, 4561, 4004},
        {QStringLiteral("Prêts au personnel"), QStringLiteral("PRETS"), 1031, 4772, 4031},
        {QStringLiteral("Remboursements"), QStringLiteral("REMBTS"), 1017, 4760, 4017},
        {QStringLiteral("Rembt Séjours famille"), QStringLiteral("SF"), 1054, 0, 0},
        {QStringLiteral("Rembt Vacances famille"), QStringLiteral("VF_formules"), 1053, 0, 0},
        {QStringLiteral("Séjours enfant"), QStringLiteral("SE"), 1023, 4764, 4023},
        {QStringLiteral("Séjours famille"), QStringLiteral("SF"), 1022, 4763, 4022},
        {QStringLiteral("Stages jeunes"), QStringLiteral("SJ"), 1026, 4767, 4026},
        {QStringLiteral("Tickets repas"), QStringLiteral("RESTAURANTS"), 1005, 4581, 4005},
        {QStringLiteral("Tourisme"), QStringLiteral("TO"), 1028, 4769, 4028},
        {QStringLiteral("Vacances famille"), QStringLiteral("VF_formules"), 1003, 4541, 4003},
        {QStringLiteral("Vacances jeunes"), QStringLiteral("VE"), 1012, 4721, 4011},
        {QStringLiteral("Voyages"), QStringLiteral("VOYAGES"), 1013, 4741, 4012},
    };
    return list;
}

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
    for (const Module& m : modules()) {
        if (m.table.isEmpty() || !enabled(c, m.name) || !tableThere(c, m.table))
            continue;
        ExplorerItem i = item(m.name, m.gestionId, 4);
        if (m.name == QLatin1String("Tickets repas")) {
            i.children << item(QStringLiteral("Pointage des Repas"), 1900, 4);
        } else if (m.name == QStringLiteral("Médiathèque")) {
            i.children << item(QStringLiteral("Catalogue"), 1956, 4);
            i.expanded = true;
        }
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
    for (const Module& m : modules()) {
        if (m.name == QLatin1String("Billetteries") && !c.billetteriesEnabled)
            continue;
        if (!enabled(c, m.name))
            continue;
        const bool holidays = m.name == QLatin1String("Vacances famille");
        ExplorerItem i = item(m.name, m.settingsId, holidays ? 9 : 10, true);
        if (holidays) {
            ExplorerItem grids = item(QStringLiteral("Grilles"), 4543, 9);
            for (int n = 1; n <= 5; ++n)
                grids.children << item(QStringLiteral("Grille n° %1").arg(n), 4543 + n, 10);
            i.children << item(QStringLiteral("Plafonds"), 4542, 10) << grids
                       << item(QStringLiteral("Formules"), 4549, 10);
        } else if (m.name == QLatin1String("Vacances jeunes")) {
            i.children << item(QStringLiteral("Grille"), 4722, 10);
        } else if (m.name == QStringLiteral("Médiathèque")) {
            i.children << item(QStringLiteral("Tarifs"), 4777, 10)
                       << item(QStringLiteral("Usb"), 4778, 10);
        }
        settings.children << i;
    }
    g.items << settings;

    if (level != kLevelGestionParametrage) {
        ExplorerItem seasons =
            item(QStringLiteral("Saisons et Plafonds"), 4000, 9, c.expandedParametrage);
        for (const Module& m : modules())
            if (enabled(c, m.name))
                seasons.children << item(m.name, m.seasonsId, 10);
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
        for (const Module& m : modules()) n << m.name;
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
