#pragma once

#include <functional>

#include "activity/windows/activity_windows.h"

namespace qm::activities::subscriptions {

// The subscriptions' windows by navigator id: `frmAbonnement`, the activity sheet of the
// subscriptions' rules (registered with the activity registry on the way), and
// `frmAbonnementParam`, the offers and their formulas.
activity::ActivityHostedWindow makeSubscriptionSettingsWindow(
    const activity::ActivityWindowEnvironment& env, int navigatorId, QWidget* parent = nullptr);

void registerSubscriptionWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add);

}  // namespace qm::activities::subscriptions
