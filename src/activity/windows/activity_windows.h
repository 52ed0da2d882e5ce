#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "activity/windows/window_session.h"
#include "core/services/services.h"

namespace qm::data {
class Connection;
}
namespace qm::ui {
class Panel;
class SheetBase;
}  // namespace qm::ui

namespace qm::activity {

class AccountingServices;
namespace framework {
class PostingService;
}

// The accounting an activity window works with, for as long as the window lives: the look-ups
// of the shared registration operations and the posting of saved registrations, both owned by
// `services`.
struct WindowAccounting {
    std::shared_ptr<AccountingServices> services;
    framework::PostingService* posting = nullptr;
};

// What the shell lends a window of the activity domain while it is hosted.
struct ActivityWindowEnvironment {
    data::Connection* conn = nullptr;
    core::Services services;
    WindowSession session;
    // A window whose save question let the quit go on asks the shell to quit.
    std::function<void()> quitContinues;
    // Brings the members register up with a pick pending for the asking sheet's label.
    std::function<void(const QString& label)> askMember;
    // Makes the accounting of a window that opens on `conn` (the program's is the Compta
    // database's). A window is made without one only in tests: no accounting year, no posting.
    std::function<WindowAccounting(data::Connection& conn)> accounting;
};

// The accounting a window opening with `env` works with; none (no entry, plan, year, account or
// posting) when the shell lends none.
WindowAccounting windowAccounting(const ActivityWindowEnvironment& env);

// A hosted window: the widget shown, its window interface, the record panel whose tag "X"
// marks a record in edit, or its own answer to whether it is in edit.
struct ActivityHostedWindow {
    QWidget* widget = nullptr;
    ui::SheetBase* sheet = nullptr;
    ui::Panel* recordPanel = nullptr;
    std::function<bool()> inEdit;
};

using ActivityWindowFactory =
    std::function<ActivityHostedWindow(const ActivityWindowEnvironment& env, QWidget* parent)>;

// The domain's windows by navigator id: the seasons hub and every seasons window the registry
// gives an id.
void registerActivityWindows(
    const std::function<void(int navigatorId, ActivityWindowFactory)>& add);

}  // namespace qm::activity
