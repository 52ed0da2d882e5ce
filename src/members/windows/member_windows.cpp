#include "members/windows/member_windows.h"

#include <QPointer>

#include "activity/activity_context.h"
#include "members/statistics/commissions_form.h"
#include "members/windows/history_window.h"
#include "members/windows/members_form.h"
#include "members/windows/reference_window.h"
#include "members/windows/requetes_window.h"
#include "members/windows/statistics_window.h"

namespace qm::members {

void registerMemberWindows(
    const std::function<void(int navigatorId, const QString& view, MemberWindowFactory)>& add) {
    // The register of the moment, whose current row the history view reads.
    static QPointer<MembersForm> registerForm;
    add(MembersForm::kNavigatorId, QStringLiteral("Liste"),
        [](const MemberWindowEnvironment& env, QWidget* parent) {
            auto* form = new MembersForm(env, parent);
            registerForm = form;
            return MemberHostedWindow{form, &form->sheet(), &form->sheetPanel(),
                                      [form] { return form->inEdit(); }};
        });
    add(MembersForm::kNavigatorId, QStringLiteral("Historique"),
        [](const MemberWindowEnvironment& env, QWidget* parent) {
            data::Connection* conn = env.conn;
            auto* window = new HistoryWindow(
                env,
                [conn] {
                    return history::historyMemberOfRow(
                        *conn, registerForm ? registerForm->currentMemberKey() : 0);
                },
                parent);
            return MemberHostedWindow{window, &window->sheet(), nullptr, {}};
        });
    add(RequetesPage::kNavigatorId, {}, [](const MemberWindowEnvironment& env, QWidget* parent) {
        auto* page = new RequetesPage(env, parent);
        return MemberHostedWindow{page, &page->sheet(), nullptr, {}};
    });
    add(RequetesWindow::kNavigatorId, {}, [](const MemberWindowEnvironment& env, QWidget* parent) {
        auto* window = new RequetesWindow(env, parent);
        return MemberHostedWindow{window, &window->sheet(), nullptr, {}};
    });
    add(StatisticsWindow::kNavigatorId, {},
        [](const MemberWindowEnvironment& env, QWidget* parent) {
            auto* window = new StatisticsWindow(env, parent);
            return MemberHostedWindow{window, &window->sheet(), nullptr, {}};
        });
    add(statistics::CommissionsForm::kNavigatorId, {},
        [](const MemberWindowEnvironment& env, QWidget* parent) {
            auto form = std::make_unique<statistics::CommissionsForm>(*env.conn, env.services);
            form->setSaveQuestionSeconds(
                activity::ActivitySettings::load(*env.conn).saveQuestionSeconds);
            activity::WindowSession session;
            session.band = env.band;
            session.statusBar = env.statusBar;
            session.readOnlyUser = env.readOnlyUser;
            session.quitInProgress = env.quitInProgress;
            auto* window = new ReferenceWindow(std::move(form), env.services, session, parent);
            QObject::connect(window, &ReferenceWindow::quitContinues, window,
                             [quit = env.quitContinues] {
                                 if (quit)
                                     quit();
                             });
            return MemberHostedWindow{window, &window->sheet(), nullptr,
                                      [window] { return window->form().inEdit(); }};
        });
}

}  // namespace qm::members
