#include "activities/subscriptions/windows/subscription_windows.h"

#include "activities/subscriptions/subscription_rules.h"
#include "activities/subscriptions/subscription_settings_form.h"
#include "activity/windows/activity_sheet_form.h"
#include "activity/windows/product_settings_window.h"
#include "rules/activity_registry/activity_registry.h"

namespace qm::activities::subscriptions {

activity::ActivityHostedWindow makeSubscriptionSettingsWindow(
    const activity::ActivityWindowEnvironment& env, int navigatorId, QWidget* parent) {
    auto* window = new activity::ProductSettingsWindow(
        env, std::make_unique<SubscriptionSettingsForm>(*env.conn, env.services),
        QStringLiteral("frmAbonnementParam"), navigatorId, parent);
    return activity::hostProductSettingsWindow(window, env);
}

void registerSubscriptionWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    registerSubscriptions();
    const QString code = subscriptionSheet().code;
    activity::addActivitySheetWindow(code, add);
    const rules::ActivityDescriptor* d = rules::findActivity(code);
    if (const int settingsId = d ? d->module.settingsId : 0; settingsId != 0)
        add(settingsId,
            [settingsId](const activity::ActivityWindowEnvironment& env, QWidget* parent) {
                return makeSubscriptionSettingsWindow(env, settingsId, parent);
            });
}

}  // namespace qm::activities::subscriptions
