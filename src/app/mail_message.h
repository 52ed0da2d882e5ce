#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/services/mail_transport.h"

namespace qm::app {

// An address as given ("a@b.fr" or "Nom <a@b.fr>") and the bare address in it.
struct MailAddress {
    QString display;  // empty when none
    QString address;
};
// Empty address when the text is not one address (several, none, control characters…).
MailAddress parseMailAddress(const QString& text);

// Checks what goes into headers: a sender, at least one recipient, one address each, no line
// break anywhere, attachments that exist and can be read. The first problem, in French.
bool validateMailMessage(const core::MailMessage& message, QString* error);

// The address as a header writes it: display names in RFC 2047 words when not plain ASCII.
QByteArray headerAddress(const MailAddress& address);
// A header text in RFC 2047 words when it is not plain ASCII.
QByteArray encodeHeaderText(const QString& text);
// The RFC 5322 date of a moment.
QByteArray mailDate(const QDateTime& moment);
// The MIME type of an attachment (its own when given, else from its file).
QString attachmentMimeType(const core::MailAttachment& attachment);
// The name the recipient sees: the one given, else the file's own name.
QString attachmentName(const core::MailAttachment& attachment);

// The whole message as an .eml file (CRLF lines, attachments base64). `unsent` marks it as a
// draft that the mail client opens ready to send.
QByteArray buildMimeMessage(const core::MailMessage& message, const QDateTime& date, bool unsent);

}  // namespace qm::app
