#include "activities/ticketing/windows/ticketing_windows.h"

#include "activities/ticketing/ticketing_rules.h"
#include "activities/ticketing/windows/ticketing_settings_window.h"
#include "activity/windows/activity_sheet_form.h"
#include "rules/activity_registry/activity_registry.h"

namespace qm::activities::ticketing {

void registerTicketingWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    registerTicketing();
    const QString code = ticketingSheet().code;
    const rules::ActivityDescriptor* d = rules::findActivity(code);
    if (!d || d->sheets.isEmpty())
        return;
    add(d->sheets.first().navigatorId,
        [code](const activity::ActivityWindowEnvironment& env, QWidget* parent) {
            return activity::makeActivitySheetWindow(env, activity::framework::makeSheetRules(code),
                                                     parent);
        });
    if (const int settingsId = d->module.settingsId; settingsId != 0)
        add(settingsId, [settingsId](const activity::ActivityWindowEnvironment& env,
                                     QWidget* parent) {
            return makeTicketingSettingsWindow(env, settingsId, parent);
        });
}

}  // namespace qm::activities::ticketing
