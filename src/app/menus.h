#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qm::core {
class UserSettings;
}
namespace qm::data {
class Connection;
}

namespace qm::app {

class AppSettings;
struct CurrentUser;

// One item of the explorer tree: the text shown, the navigator id of the form it hosts (0: none),
// the picture in the group's image list, whether it opens expanded, its sub-items, and for
// "Adhérents" the tabs of its tab strip.
struct ExplorerItem {
    QString text;
    int id = 0;
    int picture = 0;
    bool expanded = false;
    QList<ExplorerItem> children;
    QStringList tabs;

    // This item or one below it with that navigator id, or null.
    const ExplorerItem* find(int navigatorId) const;
    // The direct child with that text, or null.
    const ExplorerItem* child(const QString& childText) const;
};

struct ExplorerGroup {
    QString key;  // "Gestion", "Compta", "Paramétrage", "Tables"
    QString caption;
    QString folderTitle;
    QString hint;  // the folder pane's hint
    QList<ExplorerItem> items;

    const ExplorerItem* find(int navigatorId) const;
};

// Tool items of the menu band that depend on the level.
struct MenuCommands {
    bool options = false;     // "ID_Options"
    bool access = false;      // "ID_Accès"
    bool compaction = false;  // "ID_Compactage"
    bool upgrade = false;     // "ID_UpdateMde" shown
    bool macros = false;      // "VBA", "VBA_editor", "VBA_macros"
};

struct ShellMenus {
    MenuCommands commands;
    QList<ExplorerGroup> groups;  // in the explorer's order
    // The accounting year was loaded (a Compta database and a current year code).
    bool accountingYearLoaded = false;

    const ExplorerGroup* group(const QString& key) const;
    QStringList groupKeys() const;
};

// What the menus depend on. The module switches are the user's values under "Activités".
struct MenuContext {
    int level = 1;
    bool modulesOnly = false;
    bool consultation = false;  // read-only user
    QString programTitle = QStringLiteral("Quilmera");
    QString baseName = QStringLiteral("Quilmera");
    std::function<bool(const QString& module)> moduleEnabled;
    std::function<bool(const QString& table)> tableExists;
    bool billetteriesEnabled = false;
    bool expandedGestion = false;
    bool expandedParametrage = false;
    bool expandedTables = false;
    bool expandedCompta = false;
    // Accounting: a Compta database, the current year code, and the cash-basis setting.
    bool comptaFound = false;
    QString accountingYear;
    bool cashBasis = false;
    // Compaction concerns SQLite files only.
    bool compactionAvailable = true;
};

// The activity modules in the order every list of modules follows; their names are also the
// names of the user's switches under "Activités".
const QStringList& moduleList();

// The context of the logged-in user: level and restrictions, the settings, the user's module
// switches ("Activités") and explorer preferences ("Personnalisation/Ergonomie"), the tables and
// the accounting database of the connection. The context refers to `userSettings` and `conn`.
MenuContext menuContext(const CurrentUser& user, const AppSettings& settings,
                        const core::UserSettings& userSettings, data::Connection& conn);

// The menus of the user's level: the band items and the explorer groups "Gestion", "Compta",
// "Paramétrage" and "Tables" with their items and navigator ids.
ShellMenus buildShellMenus(const MenuContext& context);

// Levels that may upgrade the database: 3, 4 and 10.
bool canUpgradeDatabase(int level);
// What a user of any other level is told when the database needs an upgrade.
QString upgradeRefusedMessage();

}  // namespace qm::app
