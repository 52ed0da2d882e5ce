#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "rules/activity_registry/activity_registry.h"

namespace qm::ui {
class PanelItem;
struct ActivityListState;
}  // namespace qm::ui

namespace qm::activity {

// What an activity does differently from the others, as hooks the shared sheet code calls. Its
// data (codes, tables, sheets, seasons, balance side, picks, menus, history) is its descriptor;
// an activity overrides only the hooks where its behaviour differs.
class ActivityRules {
public:
    explicit ActivityRules(const rules::ActivityDescriptor& descriptor) : descriptor_(descriptor) {}
    virtual ~ActivityRules() = default;

    const rules::ActivityDescriptor& descriptor() const { return descriptor_; }

    // A click on an item that the activity added to its list's side bar, before the shared
    // commands; true when the activity took it.
    virtual bool onSideBarItem(int sideBar, ui::PanelItem& item, ui::ActivityListState& state) {
        (void)sideBar;
        (void)item;
        (void)state;
        return false;
    }

private:
    const rules::ActivityDescriptor& descriptor_;
};

using ActivityRulesFactory =
    std::function<std::unique_ptr<ActivityRules>(const rules::ActivityDescriptor&)>;

// Each activity's folder registers the factory of its rules under its code; an activity that
// registers none gets the shared behaviour. A code that names no activity is refused
// (std::invalid_argument).
void registerActivityRules(const QString& code, ActivityRulesFactory factory);
// The rules of a code (found as the registry finds codes); null when the code names no activity.
std::unique_ptr<ActivityRules> makeActivityRules(const QString& code);

}  // namespace qm::activity
