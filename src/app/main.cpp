#include <QApplication>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QSplashScreen>
#include <memory>

#include "app/command_line.h"
#include "app/ini_user_settings.h"
#include "app/login.h"
#include "app/lua_macro_host.h"
#include "app/secret_store.h"
#include "app/startup.h"
#include "app/windows/login_window.h"
#include "app/windows/main_window.h"
#include "app/windows/shell_context.h"
#include "app/windows/single_instance.h"
#include "core/services/clock.h"
#include "data/connection.h"
#include "data/instance_lock.h"
#include "data/schema/program_version.h"
#include "data/service_password.h"
#include "ui/widgets/status_bar.h"
#include "ui/widgets/timed_msg_box.h"

// The activity windows come with the program when their library is built.
#if __has_include("activity/windows/activity_windows.h")
#define QM_WITH_ACTIVITY_WINDOWS 1
#include "accounting/ledger_services.h"
#include "activity/windows/activity_windows.h"
#endif
#if __has_include("members/windows/reference_windows.h") && defined(QM_WITH_ACTIVITY_WINDOWS)
#define QM_WITH_MEMBERS_WINDOWS 1
#include "members/windows/reference_windows.h"
#endif
#if __has_include("payments/windows/payment_windows.h") && defined(QM_WITH_MEMBERS_WINDOWS)
#define QM_WITH_PAYMENT_WINDOWS 1
#include "payments/windows/payment_windows.h"
#endif
#if __has_include("accounting/windows/accounting_windows.h") && defined(QM_WITH_ACTIVITY_WINDOWS)
#define QM_WITH_ACCOUNTING_WINDOWS 1
#include "accounting/windows/accounting_windows.h"
#endif
#if __has_include("activities/ticketing/windows/ticketing_windows.h") && \
                  defined(QM_WITH_ACTIVITY_WINDOWS)
#define QM_WITH_TICKETING_WINDOWS 1
#include "activities/ticketing/windows/ticketing_windows.h"
#endif
#if __has_include("activities/subscriptions/windows/subscription_windows.h") && \
                  defined(QM_WITH_TICKETING_WINDOWS)
#define QM_WITH_SUBSCRIPTION_WINDOWS 1
#include "activities/subscriptions/windows/subscription_windows.h"
#endif
#if __has_include("activities/sports_licences/windows/licence_windows.h") && \
                  defined(QM_WITH_TICKETING_WINDOWS)
#define QM_WITH_LICENCE_WINDOWS 1
#include "activities/sports_licences/windows/licence_windows.h"
#endif
#if __has_include("members/windows/member_windows.h") && defined(QM_WITH_MEMBERS_WINDOWS)
#define QM_WITH_MEMBERS_REGISTER 1
#include <QProcess>

#include "activity/member_pick_handback.h"
#include "app/windows/explorer.h"
#include "members/history/history_grid.h"
#include "members/windows/member_windows.h"
#include "members/windows/members_form.h"
#ifdef QM_WITH_PAYMENT_WINDOWS
#include "payments/windows/allocation_window.h"
#endif
#endif

namespace {

using namespace qm;

const QString kProgramTitle = QStringLiteral("Quilmera");

// The splash picture, drawn: no picture file comes with the program.
QPixmap splashPicture() {
    QPixmap pixmap(480, 300);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, pixmap.height());
    g.setColorAt(0, QColor(0x2f, 0x5d, 0x8a));
    g.setColorAt(1, QColor(0x17, 0x2f, 0x47));
    p.fillRect(pixmap.rect(), g);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(32);
    title.setBold(true);
    p.setFont(title);
    p.drawText(pixmap.rect().adjusted(0, 60, 0, -140), Qt::AlignCenter, kProgramTitle);
    QFont caption = p.font();
    caption.setPointSize(11);
    caption.setBold(false);
    p.setFont(caption);
    p.drawText(pixmap.rect().adjusted(20, 150, -20, -60), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Quilmera - La Gestion des Comités d'Entreprise"));
    p.drawText(pixmap.rect().adjusted(0, 0, -12, -10), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("Version ") + data::ProgramVersion::running().text());
    return pixmap;
}

#ifdef QM_WITH_ACTIVITY_WINDOWS
// The accounting over the Compta database that every activity window posts through. Each window
// gets its own, made on the connection it opens on: the maintenance replaces the connection
// after closing the windows, and a window opened later reads the accounting settings anew.
std::function<activity::WindowAccounting(data::Connection&)> ledgerServices(
    app::windows::ShellContext& shell) {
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
void registerDomainWindows(app::windows::FormRegistry& registry, DomainWindows domain,
                           std::function<void(const QString&)> askMember = {}) {
    domain([&registry, askMember](int id, activity::ActivityWindowFactory make) {
        registry.add(
            {id, {}}, [make, askMember](app::windows::ShellContext& shell, QWidget* parent) {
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
                return app::windows::HostedForm{w.widget, w.sheet, w.recordPanel, w.inEdit};
            });
    });
}
#endif

#ifdef QM_WITH_MEMBERS_REGISTER
// The main window as a member pick reaches it: the open sheets by form name and the navigator.
class ShellPickShell : public activity::PickShell {
public:
    struct Sheet : activity::PickSheet {
        explicit Sheet(const app::windows::HostedForm& f) : form(f) {}
        ui::SheetBase& sheet() override { return *form.sheet; }
        ui::Panel& recordPanel() override { return *form.recordPanel; }
        app::windows::HostedForm form;
    };

    activity::PickSheet* openSheet(const QString& name) override {
        for (const app::FormSlot& slot : window ? window->loadedForms() : QList<app::FormSlot>()) {
            const app::windows::HostedForm* f = window->hostedForm(slot);
            if (f && f->sheet && f->recordPanel && f->widget &&
                (f->widget->objectName() == name || f->widget->findChild<QWidget*>(name))) {
                sheet_ = std::make_unique<Sheet>(*f);
                return sheet_.get();
            }
        }
        return nullptr;
    }
    void selectNavigatorItem(int id) override { window->ActiveApplication(id); }
    int selectedNavigatorId() const override { return window->explorer()->currentId(); }
    void focusNavigator() override { window->explorer()->setFocus(); }
    void focusSheet(activity::PickSheet& sheet) override {
        static_cast<Sheet&>(sheet).form.widget->setFocus();
    }
    // An activity sheet asks for a member: the register comes up with the pick pending.
    void askMember(const QString& label) {
        if (!window)
            return;
        window->ActiveApplication(members::MembersForm::kNavigatorId);
        app::windows::HostedForm* list =
            window->hostedForm({members::MembersForm::kNavigatorId, QStringLiteral("Liste")});
        if (auto* form = list ? qobject_cast<members::MembersForm*>(list->widget) : nullptr)
            form->requestPick(label);
    }

    app::windows::MainWindow* window = nullptr;

private:
    std::unique_ptr<Sheet> sheet_;
};

// What the members register's views are lent: the shell's services and its main window's
// explorer.
members::MemberWindowEnvironment memberEnvironment(app::windows::ShellContext& ctx,
                                                   ShellPickShell& shell) {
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
void registerMemberRegister(app::windows::FormRegistry& registry, ShellPickShell& shell) {
    members::registerMemberWindows([&](int id, const QString& view,
                                       members::MemberWindowFactory make) {
        registry.add({id, view}, [make, &shell](app::windows::ShellContext& ctx, QWidget* parent) {
            const members::MemberHostedWindow w = make(memberEnvironment(ctx, shell), parent);
            return app::windows::HostedForm{w.widget, w.sheet, w.recordPanel, w.inEdit};
        });
    });
#ifdef QM_WITH_PAYMENT_WINDOWS
    // The view "Règlements" starts from the members list's current row.
    payments::registerAllocationView([&](int id, const QString& view,
                                         payments::AllocationWindowFactory make) {
        registry.add({id, view}, [make, &shell](app::windows::ShellContext& ctx, QWidget* parent) {
            data::Connection* conn = &ctx.conn();
            auto current = [&shell, conn] {
                app::windows::HostedForm* list =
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
            return app::windows::HostedForm{w.widget, w.sheet, w.recordPanel, w.inEdit};
        });
    });
#endif
}
#endif

// A file named by an environment variable (the demo folder names its own), else the default.
QString fileFromEnvironment(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? fallback : value;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kProgramTitle);
    QApplication::setApplicationVersion(data::ProgramVersion::running().text());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The login and the questions before the main window must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QSplashScreen splash(splashPicture());
    splash.show();
    app.processEvents();

    ui::TimedMsgBox messages;
    const app::CommandLine commandLine = app::parseCommandLine(app.arguments().mid(1));
    const QString workstation = app::workstationName();
    app::StartupResult start =
        app::openDataTarget(commandLine, {app::windows::LoginWindow::desktopLogin(), workstation});
    splash.close();
    if (!start.ok) {
        messages.timedMsgBox(start.message, core::MsgKind::Ok, core::MsgAnswer::Ok,
                             app::kConfigurationTitle, 0);
        return 1;
    }

    app::windows::LoginWindow login(
        start.settings, workstation, app::windows::LoginWindow::desktopLogin(),
        [&start](const QString& name, const QString& password) {
            return app::checkLogin(*start.connection, name, password);
        },
        messages);
    messages.setOwner(&login);
    if (login.exec() != QDialog::Accepted)
        return 0;
    messages.setOwner(nullptr);
    const app::CurrentUser user = login.result().user;

    QString why;
    if (!app::reopenAs(start.connection, {user.login, workstation}, &why)) {
        messages.timedMsgBox(why, core::MsgKind::Ok, core::MsgAnswer::Ok, app::kConfigurationTitle,
                             0);
        return 1;
    }
    const data::DataTarget target = start.connection->target();

    // The data folder's own settings files when it holds them, as the demonstration folder does.
    const app::SettingsFiles settingsFiles = app::settingsFilesFor(
        target, {app::IniUserSettings::defaultFilePath(), data::defaultInstallationFile()});
    app::IniUserSettings userSettings(settingsFiles.userSettings, user.login);

    // One program per user and data place, unless the user's "Lancements multiples" is set.
    app::windows::SingleInstance instance(target.location() + QLatin1Char('|') + target.baseName);
    if (!app::isSwitchOn(
            userSettings.value(app::kUserRoot, QStringLiteral("Lancements multiples"))) &&
        instance.activateRunning())
        return 0;
    instance.listen();

    app::KeychainSecretStore keyring;
    app::FileSecretStore secretFile(app::FileSecretStore::defaultPath());
    app::WorkstationSecretStore secrets(keyring, secretFile);

    app::windows::ShellContext context;
    context.connection = &start.connection;
    context.instanceLock = start.instanceLock.get();
    context.settings = start.settings;
    context.user = user;
    context.userSettings = &userSettings;
    context.messages = &messages;
    context.secrets = &secrets;
    context.installationFile = settingsFiles.installation;
    context.programs = app::windows::WorkstationPrograms::load(
        fileFromEnvironment("QUILMERA_POSTE", app::windows::WorkstationPrograms::defaultFile()));
    context.programTitle = kProgramTitle;
    app::windows::ShellMailTransport mail(context);
    context.mail = &mail;

    if (!app::windows::checkSchemaAtLogin(context))
        return 1;

    // An SMTP password that an older version kept in the database moves to this workstation.
    app::moveMailPasswordOutOfDatabase(*start.connection, secrets, nullptr);

    std::unique_ptr<app::LuaMacroHost> macros;
    if (!user.isAccountingOnly()) {
        app::LuaMacroHost::Options options;
        options.programTitle = kProgramTitle;
        macros = std::make_unique<app::LuaMacroHost>(options);
        if (!macros->open(app::LuaMacroHost::projectPath(target), &why))
            messages.timedMsgBox(why, core::MsgKind::Ok, core::MsgAnswer::Ok, kProgramTitle, 30);
        context.macros = macros.get();
    }

#ifdef QM_WITH_ACTIVITY_WINDOWS
    registerDomainWindows(app::windows::FormRegistry::global(), &activity::registerActivityWindows);
#endif
#ifdef QM_WITH_ACCOUNTING_WINDOWS
    registerDomainWindows(app::windows::FormRegistry::global(),
                          &accounting::registerAccountingWindows);
#endif
#ifdef QM_WITH_MEMBERS_WINDOWS
    registerDomainWindows(app::windows::FormRegistry::global(), &members::registerReferenceWindows);
#endif
#ifdef QM_WITH_PAYMENT_WINDOWS
    registerDomainWindows(app::windows::FormRegistry::global(), &payments::registerPaymentWindows);
#endif
#ifdef QM_WITH_MEMBERS_REGISTER
    ShellPickShell pickShell;
    registerMemberRegister(app::windows::FormRegistry::global(), pickShell);
#endif
#ifdef QM_WITH_TICKETING_WINDOWS
    std::function<void(const QString&)> askMember;
#ifdef QM_WITH_MEMBERS_REGISTER
    askMember = [&pickShell](const QString& label) { pickShell.askMember(label); };
#endif
    registerDomainWindows(app::windows::FormRegistry::global(),
                          &activities::ticketing::registerTicketingWindows, askMember);
#endif
#ifdef QM_WITH_SUBSCRIPTION_WINDOWS
    registerDomainWindows(app::windows::FormRegistry::global(),
                          &activities::subscriptions::registerSubscriptionWindows, askMember);
#endif
#ifdef QM_WITH_LICENCE_WINDOWS
    registerDomainWindows(app::windows::FormRegistry::global(),
                          &activities::sports_licences::registerLicenceWindows, askMember);
#endif
    app::windows::MainWindow window(context);
#ifdef QM_WITH_MEMBERS_REGISTER
    pickShell.window = &window;
#endif
#ifdef QM_WITH_ACCOUNTING_WINDOWS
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
#endif
    messages.setOwner(&window);
    QObject::connect(&instance, &app::windows::SingleInstance::activationRequested, &window,
                     [&window] {
                         if (window.isMinimized())
                             window.showNormal();
                         window.raise();
                         window.activateWindow();
                     });
    QApplication::setQuitOnLastWindowClosed(true);
    window.showAtStoredPosition();
    const int status = app.exec();
    userSettings.sync();
    return status;
}
