#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/services/services.h"
#include "output/document.h"
#include "output/document_mailer.h"
#include "output/email_statements.h"
#include "payments/batches/batch_sheet.h"
#include "payments/batches/sepa_runs.h"

namespace qm::data {
class Connection;
}

namespace qm::payments {

// The e-mails of a committed batch: the e-mail dialog once, then each member paid or collected
// gets their own statement of the selected rows as a PDF file (the direct debits of the editions
// "Quilmera Nardel" and "Quilmera Ulvix" a plain message), over the settings' mail channel. Only
// the mails the channel took are counted; those that failed are listed in the closing message.
class BatchStatementMailer : public BatchMailer {
public:
    // Shows the e-mail dialog modally; the form says whether it was validated.
    using AskMail = std::function<void(output::EmailForm& form)>;

    struct Setup {
        BatchSheetKind kind = BatchSheetKind::Transfers;
        output::MailSettings mail;
        output::FileChooser* files = nullptr;  // where PDF files go without an e-mailing folder
        QString edition;                       // the program's base name
        QList<qint64> selected;                // the rows the statements cover
    };

    struct Report {
        int sent = 0;
        QStringList failures;  // one line per member whose mail did not go, with why
    };

    BatchStatementMailer(data::Connection& conn, const core::Services& services, Setup setup,
                         AskMail ask);

    void prepare(const QList<qint64>& members, const QDate& date) override;
    void send(const QList<qint64>& members, const QDate& date) override;

    const Report& report() const { return report_; }

private:
    struct Letter {
        QString to, who;
        std::shared_ptr<const output::Document> statement;  // null: a plain message
    };
    Letter letterFor(qint64 member, const QDate& date);

    data::Connection& conn_;
    core::Services services_;
    Setup setup_;
    AskMail ask_;
    Report report_;
    QHash<qint64, Letter> prepared_;
};

// The closing message of a mailing: "Un Courriel a été envoyé !", "3 Courriels ont été envoyés
// !", then the members whose mail failed; empty when nothing was sent nor failed.
QString batchMailReport(const BatchStatementMailer::Report& report);

}  // namespace qm::payments
