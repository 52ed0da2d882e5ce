#pragma once

#include <functional>

#include "activity/windows/activity_windows.h"

namespace qm::activities::ticketing {

// Ticketing's windows by navigator id: `frmBilletterie`, the activity sheet of ticketing's
// rules (registered with the activity registry on the way).
void registerTicketingWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add);

}  // namespace qm::activities::ticketing
