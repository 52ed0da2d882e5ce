#pragma once

#include <functional>

#include "activity/windows/activity_windows.h"

namespace qm::activities::sports_licences {

// The sports licences' windows by navigator id: `frmLS`, the activity sheet of the licences'
// rules (registered with the activity registry on the way), and `frmLSParam`, the clubs.
activity::ActivityHostedWindow makeLicenceSettingsWindow(
    const activity::ActivityWindowEnvironment& env, int navigatorId, QWidget* parent = nullptr);

void registerLicenceWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add);

}  // namespace qm::activities::sports_licences
