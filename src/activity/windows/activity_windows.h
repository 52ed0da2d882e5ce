#pragma once

#include <QWidget>
#include <functional>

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

// What the shell lends a window of the activity domain while it is hosted.
struct ActivityWindowEnvironment {
    data::Connection* conn = nullptr;
    core::Services services;
    WindowSession session;
    // A window whose save question let the quit go on asks the shell to quit.
    std::function<void()> quitContinues;
    // Brings the members register up with a pick pending for the asking sheet's label.
    std::function<void(const QString& label)> askMember;
};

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
