#include "members/queries/query_mailing.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "core/services/mail_transport.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/connection.h"
#include "output/email_statements.h"
#include "output/merge_data.h"
#include "output/merge_service.h"

namespace qm::members::queries {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kMailingTitle = QStringLiteral("Envoi de courriels");

struct RemoveOnExit {
    QString path;
    ~RemoveOnExit() {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

// The lines of the merge data, member by member in their order.
struct MemberLines {
    QString number;
    std::vector<QStringList> lines;
};

std::vector<MemberLines> linesByMember(const output::MergeData& data, int numberField) {
    std::vector<MemberLines> members;
    QHash<QString, size_t> index;
    for (const QStringList& record : data.records) {
        const QString number = record.value(numberField);
        auto it = index.constFind(number);
        if (it == index.cend()) {
            it = index.insert(number, members.size());
            members.push_back({number, {}});
        }
        members[*it].lines.push_back(record);
    }
    return members;
}

// Sends each member the letter of its lines; the form holds the dialog's text and options.
MailingSummary sendLetters(data::Connection& conn, const core::Services& services,
                           const output::MergeData& data, const QString& fields,
                           const QueryMergeRequest& request, const QueryMergeTools& tools,
                           const output::EmailForm& form) {
    MailingSummary summary;
    const int number = int(data.fields.indexOf(u("matricule")));
    const int name = int(data.fields.indexOf(u("nom")));
    const int firstNames = int(data.fields.indexOf(u("prenoms")));
    const int email = int(data.fields.indexOf(u("email")));
    const int subject = int(data.fields.indexOf(u("objet")));
    // One message per member: no merge box on the way, the failures go to the summary.
    core::Services quiet = services;
    quiet.message = nullptr;
    output::MergeService letters(&conn, quiet, tools.dataFolder, tools.outputFolder, tools.engine);
    const QString letterName = QFileInfo(request.templatePath).completeBaseName();
    for (const MemberLines& member : linesByMember(data, number)) {
        const QStringList& first = member.lines.front();
        const QString address = first.value(email).trimmed();
        const QString who =
            QStringList{member.number, first.value(name), first.value(firstNames)}.join(u(" ")) +
            (address.isEmpty() ? QString() : u(" <") + address + u(">"));
        if (address.isEmpty()) {
            summary.failed << who + u(" : aucune adresse électronique");
            continue;
        }
        const MergeDataFile lines = writeMergeDataLines(data.fields, member.lines);
        if (lines.status != MergeDataFile::Status::Written) {
            summary.failed << who + u(" : le fichier de données ne peut pas être écrit");
            continue;
        }
        // The merge removes the member's data file.
        const output::MergeResult letter =
            letters.writeMergeDataFile(request.templatePath, lines.path, fields, {});
        if (letter.status != output::MergeResult::Status::Merged) {
            summary.failed << who + u(" : la lettre n'a pas pu être fusionnée") +
                                  (letter.error.isEmpty() ? QString()
                                                          : u(" (") + letter.error + u(")"));
            continue;
        }
        core::MailMessage message;
        message.from = tools.from;
        message.to << address;
        message.subject = first.value(subject);
        message.body = form.text;
        core::MailAttachment attachment;
        attachment.filePath = letter.outputPath;
        attachment.name = letterName + u(".") + QFileInfo(letter.outputPath).suffix();
        message.attachments.push_back(attachment);
        if (tools.channel == output::MailChannel::DesktopClient) {
            message.saveAsDraft = form.drafts;
            message.deliveryReceipt = form.deliveryReceipt;
            message.readReceipt = form.readReceipt;
        }
        QString error;
        bool sent = false;
        if (!services.mail)
            error = u("Aucun moyen d'envoi des courriels n'est configuré.");
        else
            sent = services.mail->send(message, &error);
        if (sent)
            ++summary.sent;
        else
            summary.failed << who + u(" : ") + (error.isEmpty() ? u("échec de l'envoi") : error);
    }
    return summary;
}

}  // namespace

QString mailingSummaryText(const MailingSummary& summary) {
    QString text = summary.sent == 0   ? u("Aucun courriel n'a été envoyé.")
                   : summary.sent == 1 ? u("1 courriel a été envoyé.")
                                       : u("%1 courriels ont été envoyés.").arg(summary.sent);
    if (!summary.failed.isEmpty())
        text += u("\n\nNon envoyés (%1) :\n").arg(summary.failed.size()) +
                summary.failed.join(QChar('\n'));
    return text;
}

QueryMergeOutcome runQueryMerge(data::Connection& conn, const core::Services& services,
                                const MemberQueryRun& run, const QueryMergeRequest& request,
                                const QueryMergeTools& tools) {
    QueryMergeOutcome out;
    using Status = QueryMergeOutcome::Status;
    if (request.templatePath.isEmpty() || !QFileInfo::exists(request.templatePath))
        return out;
    std::optional<core::BusyScope> busy;
    if (services.status)
        busy.emplace(*services.status);

    const MergeContext context = loadMergeContext(conn);
    const QString subject = mergeSubject(context.organisation, request.title, run.emailOnly);
    const bool cvl = isCvlTemplate(request.templatePath);
    const MergeDataFile file = request.memberCard
                                   ? writeMemberCardData(conn, context, run, request.templatePath,
                                                         subject, request.sort, services.macros)
                                   : writePersonListData(conn, context, run, subject, request.sort);
    RemoveOnExit dataFile{file.path};
    busy.reset();
    if (!reportMergeData(file, services.message)) {
        out.status = Status::NoData;
        return out;
    }
    const QString fields = request.memberCard ? memberCardFieldList(context.captions, cvl)
                                              : personListFieldList(context.captions);

    if (!run.emailOnly) {
        output::MergeService merge(&conn, services, tools.dataFolder, tools.outputFolder,
                                   tools.engine);
        const output::MergeResult r =
            merge.writeMergeDataFile(request.templatePath, file.path, fields, {}, {}, {},
                                     request.keepCopy, request.copyPath);
        out.status =
            r.status == output::MergeResult::Status::Merged ? Status::Merged : Status::MergeFailed;
        out.outputPath = r.outputPath;
        return out;
    }

    if (request.keepCopy && !request.copyPath.isEmpty()) {
        QFile::remove(request.copyPath);
        QFile::copy(file.path, request.copyPath);  // a failed copy does not stop the mailing
    }
    output::MergeData data;
    if (!output::readMergeDataFile(file.path, data)) {
        out.status = Status::NoData;
        return out;
    }
    const int members = int(linesByMember(data, int(data.fields.indexOf(u("matricule")))).size());
    output::EmailForm form(tools.channel == output::MailChannel::Smtp);
    form.caption = output::emailFormCaption(members);
    if (!tools.emailHost) {
        out.status = Status::Cancelled;
        return out;
    }
    tools.emailHost->showModal(form);
    if (!form.accepted()) {
        out.status = Status::Cancelled;
        return out;
    }
    out.mailing = sendLetters(conn, services, data, fields, request, tools, form);
    out.status = Status::Mailed;
    if (services.message)
        services.message->ask({mailingSummaryText(out.mailing), kMailingTitle, core::MsgKind::Ok,
                               core::MsgAnswer::Ok, 0, false, out.mailing.failed.isEmpty()});
    return out;
}

}  // namespace qm::members::queries
