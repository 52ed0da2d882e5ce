#include "payments/batches/batch_mailer.h"

#include "core/dates.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/query.h"
#include "output/document_layout.h"
#include "payments/batches/batch_statements.h"
#include "rules/settings_reads.h"

namespace qm::payments {

namespace {

const QString kNardel = QStringLiteral("Quilmera Nardel");
const QString kUlvix = QStringLiteral("Quilmera Ulvix");

}  // namespace

BatchStatementMailer::BatchStatementMailer(data::Connection& conn, const core::Services& services,
                                           Setup setup, AskMail ask)
    : conn_(conn), services_(services), setup_(std::move(setup)), ask_(std::move(ask)) {}

BatchStatementMailer::Letter BatchStatementMailer::letterFor(qint64 member, const QDate& date) {
    const bool transfers = setup_.kind == BatchSheetKind::Transfers;
    const QString address =
        transfers ? QStringLiteral("OD.OD_contact_email") : debitMailAddressSql();
    data::Query q = conn_.query(
        QStringLiteral("SELECT OD.OD_matricule, OD.OD_nom, OD.OD_prenoms, %1 AS address FROM OD "
                       "WHERE OD.Enr = ?")
            .arg(address),
        {member});
    Letter letter;
    if (!q.next())
        return letter;
    letter.to = q.text(QStringLiteral("address")).trimmed();
    if (letter.to.isEmpty())
        return letter;
    letter.who = QStringLiteral("%1 %2 %3")
                     .arg(q.text(QStringLiteral("OD_matricule")), q.text(QStringLiteral("OD_nom")),
                          q.text(QStringLiteral("OD_prenoms")));
    if (!transfers && (setup_.edition == kNardel || setup_.edition == kUlvix))
        return letter;
    static const core::SystemClock system;
    const core::Clock& clock =
        services_.clock ? static_cast<const core::Clock&>(*services_.clock) : system;
    BatchStatementRequest request;
    request.selected = setup_.selected;
    request.member = member;
    request.date = core::formatFrenchDate(date);
    request.sheetCaption = batchSheetDef(setup_.kind).caption;
    BatchStatement statement = transfers
                                   ? BuildTransferStatement(conn_, clock, services_.macros, request)
                                   : BuildDebitStatement(conn_, clock, request);
    if (statement.members.isEmpty())
        letter.to.clear();
    else
        letter.statement = std::make_shared<const output::Document>(std::move(statement.document));
    return letter;
}

void BatchStatementMailer::prepare(const QList<qint64>& members, const QDate& date) {
    prepared_.clear();
    for (qint64 member : members) prepared_.insert(member, letterFor(member, date));
}

void BatchStatementMailer::send(const QList<qint64>& members, const QDate& date) {
    report_ = {};
    if (members.isEmpty() || !ask_)
        return;
    const bool transfers = setup_.kind == BatchSheetKind::Transfers;
    output::EmailForm form(setup_.mail.channel == output::MailChannel::Smtp);
    form.text = output::defaultStatementBody();
    ask_(form);
    if (!form.accepted())
        return;

    static const core::SystemClock system;
    const core::Clock& clock =
        services_.clock ? static_cast<const core::Clock&>(*services_.clock) : system;
    const QString organisation = rules::getLicenceSetting(conn_, QStringLiteral("LICENCE_nom"));
    QString subject;
    if (transfers)
        subject = organisation + QStringLiteral(" - Virement des activités au ") +
                  core::formatFrenchDate(clock.today());
    else if (setup_.edition == kUlvix)
        subject = QStringLiteral("CSE ") + organisation +
                  QStringLiteral(
                      " - Votre prochain prélèvement bancaire pour les chèques "
                      "vacances ANCV");
    else
        subject = organisation + QStringLiteral(" - Prélèvement des activités au ") +
                  core::formatFrenchDate(date);

    output::DocumentMailer mailer(setup_.mail, services_, setup_.files);
    for (qint64 member : members) {
        const Letter letter =
            prepared_.contains(member) ? prepared_.value(member) : letterFor(member, date);
        if (letter.to.isEmpty())
            continue;
        const QString who = QStringLiteral("%1 (%2)").arg(letter.who, letter.to);
        if (!letter.statement) {
            QString error;
            if (mailer.sendEmail(letter.to, subject, form.text, form.options(), &error) ==
                output::DocumentMailer::Outcome::Sent)
                ++report_.sent;
            else
                report_.failures << QStringLiteral("%1 : %2").arg(who, error);
            continue;
        }
        output::PdfMail mail;
        mail.recipient = letter.to;
        mail.subject = subject;
        mail.body = form.text;
        mail.options = form.options();
        mail.fileName = transfers ? QStringLiteral("DétailVirement.pdf")
                                  : QStringLiteral("DétailPrélèvement.pdf");
        mail.attachmentName = transfers ? QStringLiteral("Détail du virement")
                                        : QStringLiteral("Détail du prélèvement");
        mail.member = letter.who;
        const output::DocumentLayout layout(letter.statement);
        switch (mailer.emailPdf(layout, mail)) {
            case output::DocumentMailer::Outcome::Sent:
                ++report_.sent;
                break;
            case output::DocumentMailer::Outcome::Skipped:
                report_.failures << who + QStringLiteral(" : aucun fichier PDF choisi");
                break;
            case output::DocumentMailer::Outcome::PdfFailed:
                report_.failures << who + QStringLiteral(" : fichier PDF non créé");
                break;
            case output::DocumentMailer::Outcome::MailFailed:
                report_.failures << who + QStringLiteral(" : envoi refusé");
                break;
        }
    }
    prepared_.clear();
    mailer.finishRun();
    const QString text = batchMailReport(report_);
    if (!text.isEmpty() && services_.message)
        services_.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                       QStringLiteral("Envoi Courriels"), 30);
}

QString batchMailReport(const BatchStatementMailer::Report& report) {
    QString text;
    if (report.sent == 1)
        text = QStringLiteral("Un Courriel a été envoyé !");
    else if (report.sent > 1)
        text = QStringLiteral("%1 Courriels ont été envoyés !").arg(report.sent);
    if (!report.failures.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text +=
            (report.failures.size() == 1 ? QStringLiteral("Ce courriel n'a pas été envoyé :")
                                         : QStringLiteral("%1 courriels n'ont pas été envoyés :")
                                               .arg(report.failures.size()));
        for (const QString& f : report.failures) text += QStringLiteral("\n- ") + f;
    }
    return text;
}

}  // namespace qm::payments
