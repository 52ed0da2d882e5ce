#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace qm::core {

struct MailAttachment {
    QString filePath;
    QString name;  // as the recipient sees it; empty: the file's own name
    QString mimeType;
};

struct MailMessage {
    QString from;
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;
    std::vector<MailAttachment> attachments;
    // Kept among the drafts instead of sent, where the channel has drafts.
    bool saveAsDraft = false;
    bool deliveryReceipt = false;
    bool readReceipt = false;
};

// One channel that sends mail (SMTP, the desktop mail client).
class MailTransport {
public:
    virtual ~MailTransport() = default;
    // False with a description in `error` (when given) when the message did not go.
    virtual bool send(const MailMessage& message, QString* error) = 0;
};

// Mail transport for tests: keeps the messages; can be made to refuse them.
class RecordingMailTransport : public MailTransport {
public:
    bool send(const MailMessage& message, QString* error) override;

    // Every following send fails with this description; an empty one lets them through again.
    void failWith(const QString& error) { failure_ = error; }

    // The messages that went; refused ones are not kept.
    const std::vector<MailMessage>& sent() const { return sent_; }
    int attempts() const { return attempts_; }

private:
    QString failure_;
    std::vector<MailMessage> sent_;
    int attempts_ = 0;
};

}  // namespace qm::core
