#include "windows_test_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/demo/demo_data.h"
#include "app/login.h"
#include "app/windows/login_window.h"

#include <QLineEdit>
#include "data/connection.h"

namespace qm::test {

namespace {

// The demo folder of this test program, built on first use.
QString masterDemo() {
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString f = QDir(dir.path()).filePath(QStringLiteral("demo"));
        const app::demo::DemoResult r = app::demo::buildDemoData(f);
        EXPECT_TRUE(r.ok) << qPrintable(r.message);
        return f;
    }();
    return folder;
}

}  // namespace

DemoFolderCopy::DemoFolderCopy() {
    const QDir master(masterDemo());
    for (const QString& name : master.entryList(QDir::Files))
        QFile::copy(master.filePath(name), file(name));
}

QString DemoFolderCopy::file(const QString& name) const {
    return QDir(dir_.path()).filePath(name);
}

std::optional<QString> MemorySecretStore::read(const QString& key, QString* error) {
    if (error)
        error->clear();
    if (!values.contains(key))
        return std::nullopt;
    return values.value(key);
}

bool MemorySecretStore::write(const QString& key, const QString& value, QString*) {
    values.insert(key, value);
    return true;
}

bool MemorySecretStore::remove(const QString& key, QString*) {
    values.remove(key);
    return true;
}

ShellSession::ShellSession() {
    start = app::openDataTarget(app::parseCommandLine({folder.path()}),
                                {QStringLiteral("TEST"), QStringLiteral("POSTE1")});
    EXPECT_TRUE(start.ok) << qPrintable(start.message);
}

ShellSession::~ShellSession() {
    window.reset();
}

bool ShellSession::login(const QString& name, const QString& password) {
    app::windows::LoginWindow w(
        start.settings, QStringLiteral("POSTE1"), QString(),
        [this](const QString& l, const QString& p) {
            return app::checkLogin(*start.connection, l, p);
        },
        messages);
    w.loginEdit()->setText(name);
    w.passwordEdit()->setText(password);
    if (!w.connectNow())
        return false;
    context.user = w.result().user;
    QString why;
    EXPECT_TRUE(
        app::reopenAs(start.connection, {context.user.login, QStringLiteral("POSTE1")}, &why))
        << qPrintable(why);
    return true;
}

app::windows::MainWindow& ShellSession::open(const app::windows::FormRegistry* registry) {
    userSettings = std::make_unique<app::IniUserSettings>(
        app::demo::demoUserSettingsFile(folder.path()), context.user.login);
    context.connection = &start.connection;
    context.instanceLock = start.instanceLock.get();
    context.settings = app::loadSettings(*start.connection);
    context.userSettings = userSettings.get();
    context.messages = &messages;
    context.secrets = &secrets;
    context.installationFile = app::demo::demoInstallationFile(folder.path());
    window = std::make_unique<app::windows::MainWindow>(context, registry);
    window->resize(1100, 760);
    return *window;
}

}  // namespace qm::test
