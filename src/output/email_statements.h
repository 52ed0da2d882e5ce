#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "output/document_mailer.h"

namespace qm::data {
class Connection;
}

namespace qm::output {

// The e-mail dialog (frmEmail) without its window: the message text and the three options.
class EmailForm {
public:
    static constexpr const char* kDraftsCaption =
        "Sauvegarder les courriels dans le dossier Brouillons";
    static constexpr const char* kDeliveryReceiptCaption = "Demander un accusé de réception";
    static constexpr const char* kReadReceiptCaption = "Demander un accusé de lecture";

    explicit EmailForm(bool smtpChannel = false) : smtp_(smtpChannel) {}

    QString caption = QStringLiteral("Envoi de courriels");
    QString text;
    bool drafts = true;  // ticked when the dialog opens
    bool deliveryReceipt = false;
    bool readReceipt = false;

    // Over SMTP the options are hidden (they keep their state) and the text box is taller.
    bool optionsVisible() const { return !smtp_; }
    int textHeightTwips() const { return smtp_ ? 3300 : 2100; }

    void validate() { accepted_ = true; }  // "Valider"
    void cancel() { accepted_ = false; }   // "Abandon", Esc
    bool accepted() const { return accepted_; }
    MailOptions options() const { return {drafts, deliveryReceipt, readReceipt}; }

private:
    bool smtp_;
    bool accepted_ = false;
};

// Shows the form modally; the window calls validate() or cancel() on it.
class EmailFormHost {
public:
    virtual ~EmailFormHost() = default;
    virtual void showModal(EmailForm& form) = 0;
};

// The text proposed when the settings hold none.
QString defaultStatementBody();

// The body setting of the statement kind: "F" (CESU_body on the CESU sheet, ACD_body elsewhere),
// "R" (REMBT_body), anything else BA_body; the default text when it is empty.
QString statementBody(data::Connection& conn, const QString& kind, bool cesuSheet);

// Registrations among the selected keys (0 for group and total rows) whose member has an
// e-mail address.
int countStatementRecipients(data::Connection& conn, const std::vector<qint64>& selectedKeys);

// "Un Courriel à envoyer", "3 Courriels à envoyer".
QString emailFormCaption(int recipients);

// Called with the edited text and the options; the sheet sends one message per registration.
using SendStatements = std::function<void(const QString& body, const MailOptions& options)>;

// Counts the recipients, shows the form with the body of the kind and hands the text and the
// options to the sheet when the user validates. False when nothing was sent to the sheet.
bool emailStatements(data::Connection& conn, const std::vector<qint64>& selectedKeys,
                     const QString& kind, bool cesuSheet, bool smtpChannel, EmailFormHost& host,
                     const SendStatements& onSendEmail);

}  // namespace qm::output
