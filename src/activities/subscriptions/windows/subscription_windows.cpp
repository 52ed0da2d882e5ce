#include "activities/subscriptions/windows/subscription_windows.h"

#include "activities/subscriptions/subscription_rules.h"
#include "activity/windows/activity_sheet_form.h"

namespace qm::activities::subscriptions {

void registerSubscriptionWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    registerSubscriptions();
    activity::addActivitySheetWindow(subscriptionSheet().code, add);
}

}  // namespace qm::activities::subscriptions
