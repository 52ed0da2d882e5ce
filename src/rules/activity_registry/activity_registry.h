#pragma once

#include <QList>
#include <QString>

#include "rules/activity_registry/activity_descriptor.h"

namespace qm::rules {

// The activities, one descriptor per code, in the order of the module list.
const QList<ActivityDescriptor>& activities();

// The activity of a code, compared without case (the health-insurance rows carry "MUTUELLE"
// where callers write "Mutuelle"), aliases included; null for none.
const ActivityDescriptor* findActivity(const QString& code);
// The activity of a registration sheet or a seasons window, by form name (exact); null for none.
const ActivityDescriptor* findActivityByForm(const QString& form);
// The activity whose sheet, seasons window or settings item has that navigator id; null for none.
const ActivityDescriptor* findActivityById(int navigatorId);
// The activity of a module, by its name (exact); null for none.
const ActivityDescriptor* findActivityByModule(const QString& name);

// A sheet that asks for a member, with its pick.
struct AskingPick {
    const ActivityDescriptor* activity = nullptr;
    const ActivitySheet* sheet = nullptr;
    const MemberPick* pick = nullptr;
};
// Every pick of every sheet.
QList<AskingPick> askingPicks();
// The pick of that label, compared exactly (case counts); activity null for none.
AskingPick findAskingPick(const QString& label);

// A module as the menus and the options list it: an activity's, or one of the two modules that
// are no activity ("Billetteries", "Partner Jouet"), whose `code` is empty.
struct ModuleListing {
    QString code;
    ActivityModule module;
    QString table;      // must exist for the item under "Gestion"; empty: no item there
    int gestionId = 0;  // the item under "Gestion"
    int seasonsId = 0;  // the item under "Saisons et Plafonds"; 0 opens nothing
};
// The 36 modules in their order.
const QList<ModuleListing>& activityModules();
// The module of that name (exact), an activity's or not; null for none.
const ModuleListing* findModuleListing(const QString& name);

// The shell's pages that list the modules: the registration sheets, the settings windows, the
// seasons windows.
enum class ModulePage { Sheets, Settings, Seasons };
// An entry of such a page: a space and the module's name, and the navigator id it opens.
struct ModulePageEntry {
    QString caption;
    int navigatorId = 0;
};
// The entries a page lists under a heading, in order; a module without the window that the page
// opens is not listed.
QList<ModulePageEntry> modulePageEntries(ModulePage page, ModuleGroup group);

// The balance rule of a code; codes that name no activity measure the family's share.
BalanceSide balanceSideOf(const QString& code);

}  // namespace qm::rules
