#pragma once

#include <QHash>
#include <QTemporaryDir>
#include <memory>

#include "app/ini_user_settings.h"
#include "app/secret_store.h"
#include "app/startup.h"
#include "app/windows/main_window.h"
#include "app/windows/shell_context.h"
#include "core/services/scripted_message_service.h"
#include "data/instance_lock.h"

namespace qm::test {

// A copy of the demo data folder for one test: the demo is built once per test program and
// copied, so that each test may change its databases and settings.
class DemoFolderCopy {
public:
    DemoFolderCopy();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// Secrets kept in memory.
class MemorySecretStore : public app::SecretStore {
public:
    std::optional<QString> read(const QString& key, QString* error) override;
    bool write(const QString& key, const QString& value, QString* error) override;
    bool remove(const QString& key, QString* error) override;
    QHash<QString, QString> values;
};

// One run of the program on a demo folder copy, with scripted answers: the databases opened as
// at start-up, a login through the login window, then the main window.
class ShellSession {
public:
    ShellSession();
    ~ShellSession();

    DemoFolderCopy folder;
    core::ScriptedMessageService messages;
    app::StartupResult start;
    std::unique_ptr<app::IniUserSettings> userSettings;
    MemorySecretStore secrets;
    app::windows::ShellContext context;
    std::unique_ptr<app::windows::MainWindow> window;

    // Logs in through the login window; false when refused.
    bool login(const QString& login, const QString& password = QStringLiteral("demo"));
    // The main window of the logged-in user.
    app::windows::MainWindow& open(const app::windows::FormRegistry* registry = nullptr);
};

}  // namespace qm::test
