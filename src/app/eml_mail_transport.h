#pragma once

#include <QString>
#include <functional>

#include "core/services/mail_transport.h"

namespace qm::app {

// The desktop mail client's channel: each message becomes one .eml file (attachments embedded)
// in the EMAILING folder, or in a folder of its own under the temporary folder when none is set,
// and is opened with the desktop's mail client through xdg-open. The client shows it ready to
// send. Every failure (folder, file, opener) comes back with its cause.
class EmlMailTransport : public core::MailTransport {
public:
    // Opens one file; false with the cause when it could not.
    using Opener = std::function<bool(const QString& path, QString* error)>;

    // `folder` gives the EMAILING setting at each sending (empty: the temporary folder).
    explicit EmlMailTransport(std::function<QString()> folder, Opener opener = openWithDesktop);

    bool send(const core::MailMessage& message, QString* error) override;

    // The file written by the last successful sending.
    QString lastFile() const { return lastFile_; }

    // Starts "xdg-open <path>" without a shell.
    static bool openWithDesktop(const QString& path, QString* error);

private:
    std::function<QString()> folder_;
    Opener opener_;
    QString lastFile_;
};

}  // namespace qm::app
