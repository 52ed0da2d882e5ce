#include "app/mail_message.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace qm::app {

namespace {

bool hasControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7e)
            return false;
    return true;
}

QByteArray base64Lines(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray joinAddresses(const QStringList& list) {
    QByteArrayList parts;
    for (const QString& a : list) parts << headerAddress(parseMailAddress(a));
    return parts.join(", ");
}

}  // namespace

MailAddress parseMailAddress(const QString& text) {
    static const QRegularExpression bare(
        QStringLiteral("^[^\\s@<>(),;:\"\\[\\]\\\\]+@[^\\s@<>(),;:\"\\[\\]\\\\]+\\.[^\\s@<>(),;:\""
                       "\\[\\]\\\\]+$"));
    static const QRegularExpression named(QStringLiteral("^(.*?)\\s*<([^<>]+)>$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || hasControl(t))
        return {};
    if (bare.match(t).hasMatch())
        return {QString(), t};
    const QRegularExpressionMatch m = named.match(t);
    if (m.hasMatch() && bare.match(m.captured(2).trimmed()).hasMatch()) {
        QString display = m.captured(1).trimmed();
        if (display.size() >= 2 && display.startsWith(QLatin1Char('"')) &&
            display.endsWith(QLatin1Char('"')))
            display = display.mid(1, display.size() - 2);
        if (display.contains(QLatin1Char('"')))
            return {};
        return {display, m.captured(2).trimmed()};
    }
    return {};
}

bool validateMailMessage(const core::MailMessage& message, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (parseMailAddress(message.from).address.isEmpty())
        return fail(QStringLiteral("L'adresse de l'expéditeur « %1 » n'est pas valide.")
                        .arg(message.from.simplified()));
    if (message.to.isEmpty())
        return fail(QStringLiteral("Le courriel n'a pas de destinataire."));
    for (const QStringList* list : {&message.to, &message.cc})
        for (const QString& a : *list)
            if (parseMailAddress(a).address.isEmpty())
                return fail(QStringLiteral("L'adresse du destinataire « %1 » n'est pas valide.")
                                .arg(a.simplified()));
    if (hasControl(message.subject))
        return fail(QStringLiteral("L'objet du courriel ne peut pas contenir de saut de ligne."));
    for (const core::MailAttachment& a : message.attachments) {
        const QFileInfo info(a.filePath);
        if (!info.isFile() || !info.isReadable())
            return fail(QStringLiteral("La pièce jointe « %1 » est introuvable ou illisible.")
                            .arg(a.filePath));
        if (hasControl(attachmentName(a)) || hasControl(a.mimeType))
            return fail(QStringLiteral("Le nom de la pièce jointe « %1 » n'est pas valide.")
                            .arg(a.filePath));
    }
    return true;
}

QByteArray encodeHeaderText(const QString& text) {
    if (isAscii(text))
        return text.toLatin1();
    // Encoded words of at most 39 bytes of text (52 in base64), cut between characters, so that
    // a header line stays within 78 characters.
    QByteArrayList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            one += text.at(++i);
        const QByteArray bytes = one.toUtf8();
        if (chunk.size() + bytes.size() > 39) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words.join("\r\n ");
}

QByteArray headerAddress(const MailAddress& address) {
    if (address.display.isEmpty())
        return address.address.toLatin1();
    const QByteArray name = isAscii(address.display) ? '"' + address.display.toLatin1() + '"'
                                                     : encodeHeaderText(address.display);
    return name + " <" + address.address.toLatin1() + '>';
}

QByteArray mailDate(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    const int offset = local.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone)
        .toLatin1();
}

QString attachmentMimeType(const core::MailAttachment& attachment) {
    if (!attachment.mimeType.isEmpty())
        return attachment.mimeType;
    if (attachment.filePath.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return QStringLiteral("application/pdf");
    return QMimeDatabase().mimeTypeForFile(attachment.filePath).name();
}

QString attachmentName(const core::MailAttachment& attachment) {
    return attachment.name.isEmpty() ? QFileInfo(attachment.filePath).fileName() : attachment.name;
}

QByteArray buildMimeMessage(const core::MailMessage& message, const QDateTime& date, bool unsent) {
    const MailAddress from = parseMailAddress(message.from);
    QByteArray head;
    head += "From: " + headerAddress(from) + "\r\n";
    head += "To: " + joinAddresses(message.to) + "\r\n";
    if (!message.cc.isEmpty())
        head += "Cc: " + joinAddresses(message.cc) + "\r\n";
    head += "Subject: " + encodeHeaderText(message.subject) + "\r\n";
    head += "Date: " + mailDate(date) + "\r\n";
    head +=
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@quilmera>\r\n";
    head += "MIME-Version: 1.0\r\n";
    if (unsent)
        head += "X-Unsent: 1\r\n";
    if (message.readReceipt)
        head += "Disposition-Notification-To: " + headerAddress(from) + "\r\n";

    const QByteArray textPart =
        "Content-Type: text/plain; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" +
        base64Lines(message.body.toUtf8());
    if (message.attachments.empty())
        return head + textPart;

    const QByteArray boundary = "=_qm_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray out = head;
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + textPart;
    for (const core::MailAttachment& a : message.attachments) {
        QFile f(a.filePath);
        const QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        const QString name = attachmentName(a);
        QByteArray fileName;
        if (isAscii(name) && !name.contains(QLatin1Char('"')))
            fileName = "filename=\"" + name.toLatin1() + '"';
        else
            fileName = "filename*=UTF-8''" + QUrl::toPercentEncoding(name);
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + attachmentMimeType(a).toLatin1() + "\r\n";
        out += "Content-Disposition: attachment; " + fileName + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(data);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace qm::app
