#include "activities/sports_licences/windows/licence_windows.h"

#include "activities/sports_licences/licence_rules.h"
#include "activities/sports_licences/licence_settings_form.h"
#include "activity/windows/activity_sheet_form.h"
#include "activity/windows/product_settings_window.h"
#include "rules/activity_registry/activity_registry.h"

namespace qm::activities::sports_licences {

activity::ActivityHostedWindow makeLicenceSettingsWindow(
    const activity::ActivityWindowEnvironment& env, int navigatorId, QWidget* parent) {
    auto* window = new activity::ProductSettingsWindow(
        env, std::make_unique<LicenceSettingsForm>(*env.conn, env.services),
        QStringLiteral("frmLSParam"), navigatorId, parent);
    return activity::hostProductSettingsWindow(window, env);
}

void registerLicenceWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    registerSportsLicences();
    const QString code = licenceSheet().code;
    activity::addActivitySheetWindow(code, add);
    const rules::ActivityDescriptor* d = rules::findActivity(code);
    if (const int settingsId = d ? d->module.settingsId : 0; settingsId != 0)
        add(settingsId,
            [settingsId](const activity::ActivityWindowEnvironment& env, QWidget* parent) {
                return makeLicenceSettingsWindow(env, settingsId, parent);
            });
}

}  // namespace qm::activities::sports_licences
