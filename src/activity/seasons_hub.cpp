#include "activity/seasons_hub.h"

#include "rules/activity_registry/activity_registry.h"

namespace qm::activity {

SeasonsHubPage::SeasonsHubPage(core::UserSettings& settings, core::Navigator& navigator)
    : settings_(settings), navigator_(navigator) {
    using rules::ModuleGroup;
    const std::pair<const char*, ModuleGroup> headings[] = {
        {"Modules de Facturations", ModuleGroup::Invoicing},
        {"Modules de Remboursements", ModuleGroup::Refunds},
        {"Modules Evénementiels", ModuleGroup::Events}};
    for (const auto& [heading, group] : headings) {
        entries_.append({QString::fromUtf8(heading), 0, true});
        for (const rules::ModulePageEntry& e :
             rules::modulePageEntries(rules::ModulePage::Seasons, group))
            entries_.append({e.caption, e.navigatorId, true});
    }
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
