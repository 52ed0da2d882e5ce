#include "members/windows/reference_windows.h"

#include "activity/activity_context.h"
#include "members/reference/reference_forms.h"
#include "members/windows/reference_window.h"

namespace qm::members {

void registerReferenceWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    for (int id : referenceFormIds()) {
        add(id, [id](const activity::ActivityWindowEnvironment& env, QWidget* parent) {
            std::unique_ptr<LookupTableForm> form = makeReferenceForm(id, *env.conn, env.services);
            form->setSaveQuestionSeconds(
                activity::ActivitySettings::load(*env.conn).saveQuestionSeconds);
            auto* window = new ReferenceWindow(std::move(form), env.services, env.session, parent);
            QObject::connect(window, &ReferenceWindow::quitContinues, window,
                             [quit = env.quitContinues] {
                                 if (quit)
                                     quit();
                             });
            return activity::ActivityHostedWindow{window, &window->sheet(), nullptr,
                                                  [window] { return window->form().inEdit(); }};
        });
    }
}

}  // namespace qm::members
