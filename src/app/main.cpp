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
#include "app/program/program_windows.h"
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
#include "ui/widgets/timed_msg_box.h"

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

    // Every domain's windows, registered before the main window takes the registry.
    app::program::ProgramWindows programWindows;
    app::windows::MainWindow window(context);
    programWindows.attach(window, context);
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
