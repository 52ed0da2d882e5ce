#pragma once

namespace qm::ui {
class CommandBand;
class StatusBarModel;
}  // namespace qm::ui

namespace qm::activity {

// What a hosted window of the activity domain reaches of the main window and of the session.
// Null parts are missing (tests, a window shown alone).
struct WindowSession {
    ui::CommandBand* band = nullptr;          // the command band its modes set
    ui::StatusBarModel* statusBar = nullptr;  // open-module count and list counters
    bool readOnlyUser = false;                // UTIL_consultation
    bool gestionFound = true;
    bool* quitInProgress = nullptr;  // the main window's quit flag
};

}  // namespace qm::activity
