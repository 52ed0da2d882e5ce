#pragma once

#include "ui/model/frame/sheet_base.h"

namespace qm::ui {

// The window interface of a window that shows a headless form, as the dispatcher and the frame
// reach it: the commands and the refresh go to the window, the query to its form. `Window` answers
// onMenuAction(command), onMenuRefresh() and form() with its onQuery() and tab().
template <class Window>
class WindowSheet : public SheetBase {
public:
    explicit WindowSheet(Window& window) : window_(window) {}

    void onMenuAction(const QString& command, bool = false) override {
        window_.onMenuAction(command);
    }
    void onMenuRefresh() override { window_.onMenuRefresh(); }
    void onQuery() override { window_.form().onQuery(); }

protected:
    // The tabs follow the commands: a tab clicked by the user goes back to the form's own.
    void onModeChanged(FormMode, Origin origin) override {
        if (origin != Origin::User || mode() == window_.form().tab())
            return;
        QMetaObject::invokeMethod(
            this, [this] { setMode(FormMode(window_.form().tab())); }, Qt::QueuedConnection);
    }

private:
    Window& window_;
};

}  // namespace qm::ui
