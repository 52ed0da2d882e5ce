#include "output/document_mailer.h"

#include <QDir>
#include <QFileInfo>

#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "output/document_layout.h"
#include "output/document_render.h"
#include "output/file_dialogs.h"

namespace qm::output {

namespace {

const QString kDefaultPdfName = QStringLiteral("infoCE.pdf");
const QString kDefaultAttachmentName = QStringLiteral("Décompte CE");

// Characters a file name cannot hold on the systems the folder may be shared with.
QString fileNamePart(const QString& text) {
    QString s = text.simplified();
    for (const QChar bad : QStringLiteral("/\\:*?\"<>|")) s.replace(bad, QLatin1Char('_'));
    return s;
}

}  // namespace

QString statementMailSubject(const QString& organisation, const QString& activityLabel,
                             const QString& dates) {
    QString subject = organisation + QStringLiteral(" - ") + activityLabel;
    if (!dates.isEmpty())
        subject += QLatin1Char(' ') + dates;
    return subject;
}

DocumentMailer::DocumentMailer(MailSettings settings, const core::Services& services,
                               FileChooser* files)
    : settings_(std::move(settings)), services_(services), files_(files) {}

bool DocumentMailer::writePdfOrSay(const DocumentLayout& layout, const QString& path) {
    QString error;
    if (writePdf(layout, path, &error)) {
        written_.insert(QFileInfo(path).absoluteFilePath());
        lastPdf_ = path;
        return true;
    }
    if (services_.message)
        services_.message->timedMsgBox(
            QStringLiteral("Attention ! Ce fichier PDF ne peut pas être créé.\n") + path +
                QStringLiteral("\n\nCe fichier est peut-être déjà utilisé ?"),
            core::MsgKind::Ok, core::MsgAnswer::Ok, QStringLiteral("Quilmera - Fichier PDF"), 30);
    return false;
}

QString DocumentMailer::saveAsPdf(const DocumentLayout& layout) {
    if (!files_)
        return {};
    const QString path = files_->choose(pdfFileRequest(settings_.dataFolder));
    if (path.isEmpty())
        return {};
    if (services_.status)
        services_.status->showProgress(0, QStringLiteral("Création d'un document PDF"));
    const bool ok = writePdfOrSay(layout, path);
    if (services_.status)
        services_.status->showStatusMessage();
    return ok ? path : QString();
}

QString DocumentMailer::pdfPathFor(const PdfMail& mail) {
    if (settings_.emailingFolder.isEmpty())
        return files_ ? files_->choose(pdfFileRequest(settings_.dataFolder)) : QString();
    const QFileInfo name(mail.fileName.isEmpty() ? kDefaultPdfName : mail.fileName);
    QString base = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QStringLiteral("pdf") : name.suffix();
    if (!mail.member.trimmed().isEmpty())
        base += QStringLiteral(" - ") + fileNamePart(mail.member);
    // A file written earlier in the run belongs to another member: never written over.
    const QDir folder(settings_.emailingFolder);
    QString path = folder.filePath(base + QLatin1Char('.') + suffix);
    for (int n = 2; written_.contains(QFileInfo(path).absoluteFilePath()); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix));
    return path;
}

bool DocumentMailer::send(const core::MailMessage& message, QString* error) {
    if (!services_.mail) {
        if (error)
            *error = QStringLiteral("Aucun moyen d'envoi des courriels n'est configuré.");
        return false;
    }
    QString reason;
    if (services_.mail->send(message, &reason))
        return true;
    if (error)
        *error = reason;
    return false;
}

DocumentMailer::Outcome DocumentMailer::emailPdf(const DocumentLayout& layout,
                                                 const PdfMail& mail) {
    const QString who = mail.member.isEmpty() ? mail.recipient : mail.member;
    const QString path = pdfPathFor(mail);
    if (path.isEmpty()) {
        skipped_ << who;
        return Outcome::Skipped;
    }
    if (!writePdfOrSay(layout, path))
        return Outcome::PdfFailed;

    const bool client = settings_.channel == MailChannel::DesktopClient;
    core::MailMessage message;
    message.from = settings_.from;
    message.to << mail.recipient;
    message.subject = mail.subject;
    message.body = mail.body;
    core::MailAttachment attachment;
    attachment.filePath = path;
    attachment.mimeType = QStringLiteral("application/pdf");
    // Over SMTP the file keeps its own name and the dialog's options do not apply.
    if (client)
        attachment.name =
            mail.attachmentName.isEmpty() ? kDefaultAttachmentName : mail.attachmentName;
    message.attachments.push_back(attachment);
    if (client) {
        message.saveAsDraft = mail.options.drafts;
        message.deliveryReceipt = mail.options.deliveryReceipt;
        message.readReceipt = mail.options.readReceipt;
    }
    QString error;
    if (send(message, &error))
        return Outcome::Sent;
    if (services_.message)
        services_.message->timedMsgBox(
            QStringLiteral("Le courriel destiné à %1 n'a pas pu être envoyé.\n"
                           "Le fichier PDF a bien été créé :\n%2\n\n%3")
                .arg(mail.recipient, path, error),
            core::MsgKind::Ok, core::MsgAnswer::Ok, QStringLiteral("Quilmera - Courriel"), 30);
    return Outcome::MailFailed;
}

DocumentMailer::Outcome DocumentMailer::sendEmail(const QString& recipient, const QString& subject,
                                                  const QString& body, const MailOptions& options,
                                                  QString* error) {
    core::MailMessage message;
    message.from = settings_.from;
    message.to << recipient;
    message.subject = subject;
    message.body = body;
    if (settings_.channel == MailChannel::DesktopClient) {
        message.saveAsDraft = options.drafts;
        message.deliveryReceipt = options.deliveryReceipt;
        message.readReceipt = options.readReceipt;
    }
    return send(message, error) ? Outcome::Sent : Outcome::MailFailed;
}

QStringList DocumentMailer::finishRun() {
    QStringList skipped = skipped_;
    if (!skipped.isEmpty() && services_.message)
        services_.message->timedMsgBox(
            QStringLiteral("Aucun fichier PDF n'a été choisi pour les courriels suivants, qui "
                           "n'ont pas été envoyés :\n") +
                skipped.join(QLatin1Char('\n')),
            core::MsgKind::Ok, core::MsgAnswer::Ok, QStringLiteral("Envoi de courriels"), 0);
    skipped_.clear();
    written_.clear();
    return skipped;
}

}  // namespace qm::output
