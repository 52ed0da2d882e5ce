#pragma once

#include <QString>
#include <functional>

#include "core/services/mail_transport.h"

namespace qm::data {
class Connection;
}

namespace qm::app {

class SecretStore;

// The server used when the settings name none.
inline const QString kDefaultSmtpServer = QStringLiteral("smtp.gmail.com");

struct SmtpAccount {
    QString server;
    int port = 25;
    QString username;
    QString from;
    // How TLS starts: by default port 465 speaks TLS from the first byte (SMTPS) and every other
    // port must offer STARTTLS. Either way the password never travels in the clear.
    enum class Tls { ByPort, StartTls, Implicit };
    Tls tls = Tls::ByPort;
    bool implicitTls() const { return tls == Tls::Implicit || (tls == Tls::ByPort && port == 465); }
};

// The account of the settings row (GMAIL_USERNAME, GMAIL_FROM, GMAIL_SMTP, GMAIL_PORT), read
// afresh: an empty server is the default one; an empty, 0 or unreadable port is 25.
SmtpAccount readSmtpAccount(data::Connection& conn);

// Mail through an SMTP server with libcurl: TLS always (STARTTLS or SMTPS), the server's
// certificate and name always verified, login with the account and the workstation's password
// (never in the database), 60-second connection and stall limits. Every failure comes back with
// its cause; nothing is sent when the account or its password is missing.
class SmtpMailTransport : public core::MailTransport {
public:
    using AccountSource = std::function<SmtpAccount()>;

    SmtpMailTransport(AccountSource account, SecretStore& secrets);

    // Certificate authorities to trust instead of the system's (a test's own authority).
    void setCaBundle(const QString& path) { caBundle_ = path; }
    void setTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }

    bool send(const core::MailMessage& message, QString* error) override;

private:
    AccountSource account_;
    SecretStore& secrets_;
    QString caBundle_;
    int timeoutSeconds_ = 60;
};

}  // namespace qm::app
