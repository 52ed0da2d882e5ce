#pragma once

#include <memory>

#include "activity/member_pick_handback.h"
#include "app/windows/shell_context.h"

namespace qm::app::windows {
class MainWindow;
}  // namespace qm::app::windows

namespace qm::app::program {

// The main window as a member pick reaches it: the open sheets by form name and the navigator.
class ShellPickShell : public activity::PickShell {
public:
    ShellPickShell();
    ~ShellPickShell() override;

    activity::PickSheet* openSheet(const QString& name) override;
    void selectNavigatorItem(int id) override;
    int selectedNavigatorId() const override;
    void focusNavigator() override;
    void focusSheet(activity::PickSheet& sheet) override;
    // An activity sheet asks for a member: the register comes up with the pick pending.
    void askMember(const QString& label);

    windows::MainWindow* window = nullptr;

private:
    struct Sheet;
    std::unique_ptr<Sheet> sheet_;
};

// Registers the windows of every domain under their navigator ids: the seasons, the accounting,
// the reference tables, the payments, the members register and its views, and the activities.
// The member picks of the sheets go through `pickShell`, which must outlive the registry.
void registerProgramWindows(windows::FormRegistry& registry, ShellPickShell& pickShell);

// The program's windows for one run: made before the main window, whose form registry copies
// them, and attached to it once it exists. Outlives the main window.
class ProgramWindows {
public:
    explicit ProgramWindows(windows::FormRegistry& registry = windows::FormRegistry::global());
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The member picks reach `window`; the accounting windows name the working exercice in its
    // navigator and compact the data files through its dispatcher.
    void attach(windows::MainWindow& window, windows::ShellContext& context);

    ShellPickShell& pickShell() { return pickShell_; }

private:
    ShellPickShell pickShell_;
    bool attached_ = false;
};

}  // namespace qm::app::program
