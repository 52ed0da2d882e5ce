#pragma once

#include <QList>
#include <QString>

#include "core/services/navigator.h"
#include "core/services/user_settings.h"

namespace qm::activity {

// One line of the seasons hub page: a group heading (navigatorId 0, always shown) or a module
// entry, shown when the user has switched its module on.
struct SeasonsHubEntry {
    QString caption;  // module entries begin with a space, as the page shows them
    int navigatorId = 0;
    bool visible = true;

    bool isHeading() const { return navigatorId == 0; }
};

// The page of navigator entry 4000: the seasons windows of the modules the user has switched on
// ("Activités" in the user's settings), opened through the navigator on a click.
class SeasonsHubPage {
public:
    static constexpr int kNavigatorId = 4000;
    static QString title() { return QStringLiteral("Paramétrage des Saisons et des Plafonds"); }

    SeasonsHubPage(core::UserSettings& settings, core::Navigator& navigator);

    // Shows each module entry whose module the user has switched on; the page's load.
    void load();
    const QList<SeasonsHubEntry>& entries() const { return entries_; }
    // A click on an entry opens its seasons window; headings and hidden entries do nothing.
    bool click(int navigatorId);

private:
    core::UserSettings& settings_;
    core::Navigator& navigator_;
    QList<SeasonsHubEntry> entries_;
};

}  // namespace qm::activity
