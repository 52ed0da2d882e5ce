#pragma once

#include <functional>

#include "activity/windows/activity_windows.h"

namespace qm::members {

// The look-up windows of the group "Tables" by navigator id (5002, 5003, 5005, 5006, 5007), hosted
// as the activity domain's windows are: the shell lends each the same environment.
void registerReferenceWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add);

}  // namespace qm::members
