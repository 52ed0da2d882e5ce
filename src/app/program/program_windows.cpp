#include "app/program/program_windows.h"

#include <QProcess>

#include "accounting/ledger_services.h"
#include "accounting/windows/accounting_windows.h"
#include "activities/sports_licences/windows/licence_windows.h"
#include "activities/subscriptions/windows/subscription_windows.h"
#include "activities/ticketing/windows/ticketing_windows.h"
#include "activity/windows/activity_windows.h"
#include "app/windows/explorer.h"
#include "app/windows/main_window.h"
#include "data/connection.h"
#include "members/history/history_grid.h"
#include "members/windows/member_windows.h"
#include "members/windows/members_form.h"
#include "members/windows/reference_windows.h"
#include "payments/windows/allocation_window.h"
#include "payments/windows/payment_windows.h"
#include "ui/widgets/status_bar.h"

namespace qm::app::program {

namespace {

using windows::FormRegistry;
using windows::HostedForm;
using windows::ShellContext;

// The accounting over the Compta database that every activity window posts through. Each window
// gets its own, made on the connection it opens on: the maintenance replaces the connection
// after closing the windows, and a window opened later reads the accounting settings anew.
std::function<activity::WindowAccounting(data::Connection&)> ledgerServices(ShellContext& shell) {
    return [&shell](data::Connection& conn) {
        const data::DataTarget& target = conn.target();
        auto services = std::make_shared<accounting::LedgerServices>(
            conn, accounting::LedgerServices::Options{&shell.clock, shell.messages, target.folder,
                                                      target.baseName});
        return activity::WindowAccounting{services, services.get()};
    };
}

// A domain lists its windows; the shell lends each what it works with.
using DomainWindows =
    void (*)(const std::function<void(int navigatorId, activity::ActivityWindowFactory)>&);
void registerDomainWindows(FormRegistry& registry, DomainWindows domain,
                           std::function<void(const QString&)> askMember = {}) {
    domain([&registry, askMember](int id, activity::ActivityWindowFactory make) {
        registry.add({id, {}}, [make, askMember](ShellContext& shell, QWidget* parent) {
            activity::ActivityWindowEnvironment env;
            env.conn = &shell.conn();
            env.services = shell.services();
            env.session.band = shell.commands;
            if (auto* bar = dynamic_cast<ui::StatusBar*>(shell.status))
                env.session.statusBar = &bar->model();
            env.session.readOnlyUser = shell.user.consultation;
            env.session.quitInProgress = &shell.quit.inProgress;
            env.quitContinues = [&shell] {
                if (shell.dispatch)
                    shell.dispatch(QStringLiteral("ID_Quitter"), false);
            };
            env.askMember = askMember;
            env.accounting = ledgerServices(shell);
            const activity::ActivityHostedWindow w = make(env, parent);
            return HostedForm{w.widget, w.sheet, w.recordPanel, w.inEdit};
        });
    });
}

// What the members register's views are lent: the shell's services and its main window's
// explorer.
members::MemberWindowEnvironment memberEnvironment(ShellContext& ctx, ShellPickShell& shell) {
    members::MemberWindowEnvironment env;
    env.conn = &ctx.conn();
    env.services = ctx.services();
    env.band = ctx.commands;
    if (auto* bar = dynamic_cast<ui::StatusBar*>(ctx.status))
        env.statusBar = &bar->model();
    env.readOnlyUser = ctx.user.consultation;
    env.modulesOnlyUser = ctx.user.modulesOnly;
    env.quitInProgress = &ctx.quit.inProgress;
    env.dataFolder = ctx.conn().target().location();
    env.pickShell = &shell;
    env.setMemberViews = [&shell](const QStringList& views) {
        if (shell.window)
            shell.window->explorer()->setMemberTabs(views);
    };
    env.focusExplorer = [&shell] { shell.focusNavigator(); };
    env.currentNavigatorId = [&shell] { return shell.selectedNavigatorId(); };
    env.quitContinues = [&ctx] {
        if (ctx.dispatch)
            ctx.dispatch(QStringLiteral("ID_Quitter"), false);
    };
    env.openFile = [](const QString& path) {
        QProcess::startDetached(QStringLiteral("xdg-open"), {path});
    };
    env.accounting = [accounting = ledgerServices(ctx)](data::Connection& conn) {
        return accounting(conn).services;
    };
    return env;
}

// The members register and its views.
void registerMemberRegister(FormRegistry& registry, ShellPickShell& shell) {
    members::registerMemberWindows(
        [&](int id, const QString& view, members::MemberWindowFactory make) {
            registry.add({id, view}, [make, &shell](ShellContext& ctx, QWidget* parent) {
                const members::MemberHostedWindow w = make(memberEnvironment(ctx, shell), parent);
                return HostedForm{w.widget, w.sheet, w.recordPanel, w.inEdit};
            });
        });
    // The view "Règlements" starts from the members list's current row.
    payments::registerAllocationView(
        [&](int id, const QString& view, payments::AllocationWindowFactory make) {
            registry.add({id, view}, [make, &shell](ShellContext& ctx, QWidget* parent) {
                data::Connection* conn = &ctx.conn();
                auto current = [&shell, conn] {
                    HostedForm* list =
                        shell.window ? shell.window->hostedForm({members::MembersForm::kNavigatorId,
                                                                 QStringLiteral("Liste")})
                                     : nullptr;
                    auto* form = list ? qobject_cast<members::MembersForm*>(list->widget) : nullptr;
                    const members::history::HistoryMember m = members::history::historyMemberOfRow(
                        *conn, form ? form->currentMemberKey() : 0);
                    return payments::AllocationMember{m.reference, m.firstNames, m.name};
                };
                const members::MemberHostedWindow w =
                    make(memberEnvironment(ctx, shell), current, parent);
                return HostedForm{w.widget, w.sheet, w.recordPanel, w.inEdit};
            });
        });
}

}  // namespace

struct ShellPickShell::Sheet : activity::PickSheet {
    explicit Sheet(const HostedForm& f) : form(f) {}
    ui::SheetBase& sheet() override { return *form.sheet; }
    ui::Panel& recordPanel() override { return *form.recordPanel; }
    HostedForm form;
};

ShellPickShell::ShellPickShell() = default;
ShellPickShell::~ShellPickShell() = default;

activity::PickSheet* ShellPickShell::openSheet(const QString& name) {
    for (const app::FormSlot& slot : window ? window->loadedForms() : QList<app::FormSlot>()) {
        const HostedForm* f = window->hostedForm(slot);
        if (f && f->sheet && f->recordPanel && f->widget &&
            (f->widget->objectName() == name || f->widget->findChild<QWidget*>(name))) {
            sheet_ = std::make_unique<Sheet>(*f);
            return sheet_.get();
        }
    }
    return nullptr;
}

void ShellPickShell::selectNavigatorItem(int id) {
    window->ActiveApplication(id);
}

int ShellPickShell::selectedNavigatorId() const {
    return window->explorer()->currentId();
}

void ShellPickShell::focusNavigator() {
    window->explorer()->setFocus();
}

void ShellPickShell::focusSheet(activity::PickSheet& sheet) {
    static_cast<Sheet&>(sheet).form.widget->setFocus();
}

void ShellPickShell::askMember(const QString& label) {
    if (!window)
        return;
    window->ActiveApplication(members::MembersForm::kNavigatorId);
    HostedForm* list =
        window->hostedForm({members::MembersForm::kNavigatorId, QStringLiteral("Liste")});
    if (auto* form = list ? qobject_cast<members::MembersForm*>(list->widget) : nullptr)
        form->requestPick(label);
}

void registerProgramWindows(FormRegistry& registry, ShellPickShell& pickShell) {
    registerDomainWindows(registry, &activity::registerActivityWindows);
    registerDomainWindows(registry, &accounting::registerAccountingWindows);
    registerDomainWindows(registry, &members::registerReferenceWindows);
    registerDomainWindows(registry, &payments::registerPaymentWindows);
    registerMemberRegister(registry, pickShell);
    const std::function<void(const QString&)> askMember = [&pickShell](const QString& label) {
        pickShell.askMember(label);
    };
    registerDomainWindows(registry, &activities::ticketing::registerTicketingWindows, askMember);
    registerDomainWindows(registry, &activities::subscriptions::registerSubscriptionWindows,
                          askMember);
    registerDomainWindows(registry, &activities::sports_licences::registerLicenceWindows,
                          askMember);
}

ProgramWindows::ProgramWindows(FormRegistry& registry) {
    registerProgramWindows(registry, pickShell_);
}

ProgramWindows::~ProgramWindows() {
    // The hooks hold the main window, gone by now.
    if (attached_)
        accounting::setAccountingShellHooks({});
}

void ProgramWindows::attach(windows::MainWindow& window, ShellContext& context) {
    pickShell_.window = &window;
    // The navigator's exercice item follows the working exercice; the accounting utilities page
    // compacts the data files through the shell's command.
    accounting::setAccountingShellHooks(
        {[&window](const QString& code) {
             window.explorer()->setItemText(6000, QStringLiteral("Exercice ") + code);
         },
         [&window, &context] {
             // After the page's click: the compaction closes every window, the page too.
             QMetaObject::invokeMethod(
                 &window,
                 [&context] {
                     if (context.dispatch)
                         context.dispatch(QStringLiteral("ID_Compactage"), false);
                 },
                 Qt::QueuedConnection);
         }});
    attached_ = true;
}

}  // namespace qm::app::program
