#pragma once

#include <QString>
#include <QStringList>

#include "core/services/services.h"
#include "members/queries/query_merge.h"
#include "output/document_mailer.h"

namespace qm::output {
class EmailFormHost;
class MergeEngine;
}  // namespace qm::output

namespace qm::members::queries {

// What the "Word" item of the result reads from the output band.
struct QueryMergeRequest {
    QString templatePath;     // "Modèle"
    QString title;            // "TITRE"
    bool memberCard = false;  // "Fiche"
    MergeSort sort = MergeSort::Name;
    bool keepCopy = false;  // "word_liste" ticked
    QString copyPath;       // its tag
};

// Where the merge goes and how a mailing is asked for and sent.
struct QueryMergeTools {
    output::MergeEngine* engine = nullptr;  // null: our template merge
    QString outputFolder;                   // merged documents and letters; empty: temporary
    QString dataFolder;
    output::EmailFormHost* emailHost = nullptr;  // frmEmail
    output::MailChannel channel = output::MailChannel::DesktopClient;
    QString from;
};

// Each member's message of a mailing: sent, or why not.
struct MailingSummary {
    int sent = 0;
    QStringList failed;  // "number name first names <address> : reason"
};

struct QueryMergeOutcome {
    enum class Status {
        NothingDone,  // no template file, or no run
        NoData,       // empty result or failed query (said)
        Merged,
        MergeFailed,  // the merge's error was said
        Cancelled,    // the e-mail dialog was left
        Mailed,
    };
    Status status = Status::NothingDone;
    QString outputPath;  // the merged document
    MailingSummary mailing;
};

// The summary said at the end of a mailing.
QString mailingSummaryText(const MailingSummary& summary);

// The "Word" item on the last run: writes the merge data of the chosen layout from the run's
// snapshot and merges it with the template. In e-mail mode it asks the text through the e-mail
// dialog instead and sends each member one message on the mail channel (subject: the objet
// field; body: the dialog's text; attached: the member's lines merged into a letter), then says
// how many went and which did not. The data file is removed in every case.
QueryMergeOutcome runQueryMerge(data::Connection& conn, const core::Services& services,
                                const MemberQueryRun& run, const QueryMergeRequest& request,
                                const QueryMergeTools& tools);

}  // namespace qm::members::queries
