#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "core/services/mail_transport.h"
#include "core/services/services.h"

namespace qm::output {

class DocumentLayout;
class FileChooser;

// The two mail channels; the settings flag GMAIL chooses SMTP.
enum class MailChannel { Smtp, DesktopClient };

struct MailSettings {
    QString emailingFolder;  // EMAILING: where mailed PDF files go; empty: a save dialog each time
    QString dataFolder;      // where the save dialog opens
    MailChannel channel = MailChannel::DesktopClient;
    QString from;  // sender, when the channel wants it given
};

// The options of the e-mail dialog. They apply to the desktop mail client only.
struct MailOptions {
    bool drafts = false;  // kept among the drafts instead of sent
    bool deliveryReceipt = false;
    bool readReceipt = false;
};

struct PdfMail {
    QString recipient;
    QString subject;
    QString body;
    MailOptions options;
    QString fileName;        // empty: "infoCE.pdf"
    QString attachmentName;  // shown by the desktop client; empty: "Décompte CE"
    // Who it is for: names the member's own file in the EMAILING folder and the list of skipped
    // members.
    QString member;
};

// "Organisation - Activité dates", the subject of a mailed statement.
QString statementMailSubject(const QString& organisation, const QString& activityLabel,
                             const QString& dates);

// PDF files and e-mails of printed documents. One mailer serves one run (a member after
// another): each member's PDF is a file of its own, and the members skipped because their file
// was not chosen are listed when the run finishes.
class DocumentMailer {
public:
    enum class Outcome { Sent, Skipped, PdfFailed, MailFailed };

    DocumentMailer(MailSettings settings, const core::Services& services, FileChooser* files);

    // Asks for a file, writes the document there and returns the path for the shell to open;
    // empty when cancelled or when the file cannot be written (said).
    QString saveAsPdf(const DocumentLayout& layout);

    // Writes the document as a PDF file and mails it as the attachment of one message.
    Outcome emailPdf(const DocumentLayout& layout, const PdfMail& mail);

    // One message without attachment; a failure of the channel is not shown, only returned.
    Outcome sendEmail(const QString& recipient, const QString& subject, const QString& body,
                      const MailOptions& options, QString* error = nullptr);

    // Ends the run: the members skipped by Cancel, shown in one message when there are some.
    QStringList finishRun();

    const QStringList& skipped() const { return skipped_; }
    // The PDF file of the last emailPdf or saveAsPdf that wrote one.
    const QString& lastPdf() const { return lastPdf_; }

private:
    QString pdfPathFor(const PdfMail& mail);
    bool writePdfOrSay(const DocumentLayout& layout, const QString& path);
    bool send(const core::MailMessage& message, QString* error);

    MailSettings settings_;
    core::Services services_;
    FileChooser* files_;
    QStringList skipped_;
    QSet<QString> written_;
    QString lastPdf_;
};

}  // namespace qm::output
