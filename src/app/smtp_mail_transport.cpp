#include "app/smtp_mail_transport.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QUuid>
#include <memory>
#include <mutex>

#include "app/mail_message.h"
#include "app/secret_store.h"
#include "data/connection.h"
#include "data/field_io.h"

namespace qm::app {

namespace {

void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// curl_slist_append copies the text; a failed append keeps the list as it was.
bool append(std::unique_ptr<curl_slist, ListDeleter>& list, const QByteArray& text) {
    curl_slist* next = curl_slist_append(list.get(), text.constData());
    if (!next)
        return false;
    list.release();
    list.reset(next);
    return true;
}

QByteArray addressList(const QStringList& list) {
    QByteArrayList parts;
    for (const QString& a : list) parts << headerAddress(parseMailAddress(a));
    return parts.join(", ");
}

QString failure(CURLcode code, const char* detail, const SmtpAccount& account) {
    const QString cause =
        QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code)).trimmed();
    switch (code) {
        case CURLE_LOGIN_DENIED:
            return QStringLiteral(
                       "Le serveur de messagerie a refusé le compte « %1 » : vérifiez "
                       "le compte et son mot de passe.")
                .arg(account.username);
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
            return QStringLiteral("Le serveur de messagerie %1 (port %2) ne répond pas : %3")
                .arg(account.server)
                .arg(account.port)
                .arg(cause);
        case CURLE_USE_SSL_FAILED:
            return QStringLiteral(
                       "Le serveur de messagerie %1 n'offre pas de connexion chiffrée "
                       "(STARTTLS) : rien n'a été envoyé.")
                .arg(account.server);
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
            return QStringLiteral(
                       "La connexion sécurisée au serveur de messagerie %1 a échoué : "
                       "%2")
                .arg(account.server, cause);
        default:
            return QStringLiteral("Le courriel n'a pas pu être envoyé : %1").arg(cause);
    }
}

}  // namespace

SmtpAccount readSmtpAccount(data::Connection& conn) {
    const QString table = QStringLiteral("LICENCE");
    SmtpAccount a;
    a.username =
        data::readSettingColumn(conn, table, QStringLiteral("GMAIL_USERNAME"), QString()).trimmed();
    a.from =
        data::readSettingColumn(conn, table, QStringLiteral("GMAIL_FROM"), QString()).trimmed();
    a.server =
        data::readSettingColumn(conn, table, QStringLiteral("GMAIL_SMTP"), QString()).trimmed();
    if (a.server.isEmpty())
        a.server = kDefaultSmtpServer;
    bool ok = false;
    const int port = data::readSettingColumn(conn, table, QStringLiteral("GMAIL_PORT"), QString())
                         .trimmed()
                         .toInt(&ok);
    a.port = ok && port > 0 && port < 65536 ? port : 25;
    return a;
}

SmtpMailTransport::SmtpMailTransport(AccountSource account, SecretStore& secrets)
    : account_(std::move(account)), secrets_(secrets) {}

bool SmtpMailTransport::send(const core::MailMessage& given, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const SmtpAccount account = account_();
    if (account.username.isEmpty() || account.from.isEmpty())
        return fail(
            QStringLiteral("Le compte de messagerie n'est pas paramétré : renseignez le "
                           "compte et l'adresse de l'expéditeur dans les Options."));
    QString why;
    const std::optional<QString> password = secrets_.read(kMailPasswordKey, &why);
    if (!password || password->isEmpty())
        return fail(why.isEmpty()
                        ? QStringLiteral("Le mot de passe du compte de messagerie n'est pas "
                                         "enregistré sur ce poste : saisissez-le dans les "
                                         "Options. Rien n'a été envoyé.")
                        : why);
    if (account.server.isEmpty() || account.server.contains(QLatin1Char('/')) ||
        account.server.contains(QLatin1Char('@')) || account.server.contains(QLatin1Char(' ')))
        return fail(QStringLiteral("Le serveur de messagerie « %1 » n'est pas valide.")
                        .arg(account.server));

    core::MailMessage message = given;
    if (message.from.trimmed().isEmpty())
        message.from = account.from;
    if (!validateMailMessage(message, &why))
        return fail(why);

    initCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return fail(QStringLiteral("Le module d'envoi des courriels n'a pas pu démarrer."));
    CURL* c = curl.get();

    QString host = account.server;
    // An IPv6 address is written between brackets in a URL.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url =
        QStringLiteral("%1://%2:%3")
            .arg(account.implicitTls() ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
            .arg(account.port)
            .toUtf8();
    const QByteArray user = account.username.toUtf8();
    const QByteArray secret = password->toUtf8();
    const QByteArray caBundle = caBundle_.toLocal8Bit();
    const QByteArray mailFrom = '<' + parseMailAddress(message.from).address.toUtf8() + '>';
    char detail[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caBundle.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, secret.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds_));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeoutSeconds_));
    // A stalled transfer ends; a large attachment on a slow line does not.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(timeoutSeconds_));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());

    std::unique_ptr<curl_slist, ListDeleter> recipients;
    for (const QStringList* list : {&message.to, &message.cc})
        for (const QString& a : *list)
            if (!append(recipients, '<' + parseMailAddress(a).address.toUtf8() + '>'))
                return fail(QStringLiteral("Mémoire insuffisante."));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    const MailAddress from = parseMailAddress(message.from);
    std::unique_ptr<curl_slist, ListDeleter> headers;
    QByteArrayList lines = {
        "Date: " + mailDate(QDateTime::currentDateTime()),
        "From: " + headerAddress(from),
        "To: " + addressList(message.to),
        "Subject: " + encodeHeaderText(message.subject),
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@quilmera>",
    };
    if (!message.cc.isEmpty())
        lines << "Cc: " + addressList(message.cc);
    if (message.readReceipt)
        lines << "Disposition-Notification-To: " + headerAddress(from);
    for (const QByteArray& line : lines)
        if (!append(headers, line))
            return fail(QStringLiteral("Mémoire insuffisante."));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    const QByteArray body = message.body.toUtf8();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const core::MailAttachment& a : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        const QByteArray path = QFile::encodeName(a.filePath);
        const QByteArray name = attachmentName(a).toUtf8();
        const QByteArray type = attachmentMimeType(a).toUtf8();
        if (curl_mime_filedata(part, path.constData()) != CURLE_OK)
            return fail(QStringLiteral("La pièce jointe « %1 » est illisible.").arg(a.filePath));
        curl_mime_filename(part, name.constData());
        curl_mime_type(part, type.constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK)
        return fail(failure(code, detail, account));
    return true;
}

}  // namespace qm::app
