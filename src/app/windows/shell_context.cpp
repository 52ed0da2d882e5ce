#include "app/windows/shell_context.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "app/eml_mail_transport.h"
#include "app/lua_macro_host.h"
#include "app/smtp_mail_transport.h"
#include "data/connection.h"
#include "rules/settings_reads.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"

namespace qm::app::windows {

QString WorkstationPrograms::defaultFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Quilmera/poste.ini"));
}

WorkstationPrograms WorkstationPrograms::load(const QString& file) {
    WorkstationPrograms p;
    if (file.isEmpty())
        return p;
    const QSettings s(file, QSettings::IniFormat);
    p.calculator = s.value(QStringLiteral("Programmes/Calculatrice")).toString().trimmed();
    p.xml = s.value(QStringLiteral("Programmes/Xml")).toString().trimmed();
    return p;
}

int ShellContext::messageSeconds() const {
    const int s = settings.messageSeconds();
    return s > 0 ? s : 30;
}

core::Services ShellContext::services() {
    core::Services s;
    s.message = messages;
    s.status = status;
    s.settings = userSettings;
    s.macros = macros;
    s.clock = &clock;
    s.mail = mail;
    s.navigator = navigator;
    return s;
}

ShellMailTransport::ShellMailTransport(ShellContext& context) : ctx_(context) {
    if (ctx_.secrets)
        smtp_ = std::make_unique<SmtpMailTransport>([this] { return readSmtpAccount(ctx_.conn()); },
                                                    *ctx_.secrets);
    eml_ = std::make_unique<EmlMailTransport>([this] { return ctx_.settings.emailingFolder(); });
}

ShellMailTransport::~ShellMailTransport() = default;

bool ShellMailTransport::send(const core::MailMessage& message, QString* error) {
    // Read afresh at each sending, as the options may have changed it.
    const bool smtp = rules::isGmailEnabled(ctx_.conn());
    if (smtp && !smtp_) {
        if (error)
            *error =
                QStringLiteral("Aucun mot de passe de messagerie n'est disponible sur ce poste.");
        return false;
    }
    return (smtp ? smtp_ : eml_)->send(message, error);
}

bool HostedForm::isInEdit() const {
    if (inEdit)
        return inEdit();
    return sheet && sheet->mode() == ui::SheetMode && recordPanel &&
           recordPanel->tag().toString() == QLatin1String("X");
}

FormRegistry& FormRegistry::global() {
    static FormRegistry registry;
    return registry;
}

QString FormRegistry::keyOf(const FormSlot& slot) {
    return QString::number(slot.id) + QLatin1Char('/') + slot.tab.toCaseFolded();
}

void FormRegistry::add(const FormSlot& slot, FormFactory factory) {
    factories_.insert(keyOf(slot), std::move(factory));
}

const FormFactory* FormRegistry::find(const FormSlot& slot) const {
    const auto it = factories_.constFind(keyOf(slot));
    return it == factories_.constEnd() ? nullptr : &it.value();
}

}  // namespace qm::app::windows
