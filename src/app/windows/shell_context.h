#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/app_settings.h"
#include "app/current_user.h"
#include "app/dispatch.h"
#include "app/quit_protocol.h"
#include "core/services/clock.h"
#include "core/services/mail_transport.h"
#include "core/services/services.h"
#include "ui/model/commands/command_band.h"

namespace qm::core {
class MessageService;
class Navigator;
class StatusService;
class UserSettings;
}  // namespace qm::core
namespace qm::data {
class Connection;
class InstanceLock;
}  // namespace qm::data
namespace qm::ui {
class Panel;
class SheetBase;
}  // namespace qm::ui

namespace qm::app {
class LuaMacroHost;
class SecretStore;
}  // namespace qm::app

namespace qm::app::windows {

// The outside programs of this workstation ("Calculatrice", "Xml"), named in
// "<config folder>/Quilmera/poste.ini", group "Programmes". A command left empty hides its item.
struct WorkstationPrograms {
    QString calculator;
    QString xml;

    static QString defaultFile();
    static WorkstationPrograms load(const QString& file);
};

// What the run keeps from the login to the quit, and what the hosted forms reach the shell by.
// The program (or a test) fills the first part; the main window fills the second.
struct ShellContext {
    std::unique_ptr<data::Connection>* connection = nullptr;
    data::InstanceLock* instanceLock = nullptr;  // null on a server
    AppSettings settings;
    CurrentUser user;
    core::UserSettings* userSettings = nullptr;
    core::MessageService* messages = nullptr;
    LuaMacroHost* macros = nullptr;  // null for accounting-only users
    SecretStore* secrets = nullptr;
    core::MailTransport* mail = nullptr;
    QString installationFile;  // the service password's
    WorkstationPrograms programs;
    QString programTitle = QStringLiteral("Quilmera");
    QuitState quit;

    // Filled by the main window.
    core::StatusService* status = nullptr;
    ui::CommandBand* commands = nullptr;
    std::function<void()> commandsChanged;
    std::function<void(int navigatorId)> selectNavigatorItem;
    std::function<void(const QString& action, bool email)> dispatch;
    core::Navigator* navigator = nullptr;
    core::SystemClock clock;

    data::Connection& conn() const { return **connection; }
    // The services the hosted forms' logic takes.
    core::Services services();
    // TIMEOUT_app: the seconds of the edit and quit questions.
    int messageSeconds() const;
};

// Mail as the settings choose at each sending: SMTP with the workstation's password when
// "GMAIL" is set, otherwise a message file for the desktop's mail client (EMAILING folder).
class ShellMailTransport : public core::MailTransport {
public:
    explicit ShellMailTransport(ShellContext& context);
    ~ShellMailTransport() override;
    bool send(const core::MailMessage& message, QString* error) override;

private:
    ShellContext& ctx_;
    std::unique_ptr<core::MailTransport> smtp_;
    std::unique_ptr<core::MailTransport> eml_;
};

// A window hosted in the explorer's pane: the widget shown, its window interface (absent on a
// page without commands) and the record panel whose tag "X" marks a record in edit while the
// sheet tab is shown. A form that keeps its edit state otherwise answers it by `inEdit`.
struct HostedForm {
    QWidget* widget = nullptr;
    ui::SheetBase* sheet = nullptr;
    ui::Panel* recordPanel = nullptr;
    std::function<bool()> inEdit;

    bool isInEdit() const;
};

using FormFactory = std::function<HostedForm(ShellContext& context, QWidget* parent)>;

// The windows the explorer hosts, by navigator id (and tab for "Adhérents"). Each domain's
// windows library adds its forms here; an id without a form shows a page that says so.
class FormRegistry {
public:
    static FormRegistry& global();

    void add(const FormSlot& slot, FormFactory factory);
    const FormFactory* find(const FormSlot& slot) const;
    bool contains(const FormSlot& slot) const { return find(slot) != nullptr; }

private:
    static QString keyOf(const FormSlot& slot);
    QHash<QString, FormFactory> factories_;
};

}  // namespace qm::app::windows
