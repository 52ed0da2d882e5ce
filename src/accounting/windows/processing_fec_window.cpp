#include "accounting/windows/processing_fec_window.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "accounting/files/accounting_context.h"
#include "accounting/processing/audit_file.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "ui/model/panel/item_types.h"

namespace qm::accounting {

namespace {

const QString kCaption = QStringLiteral("Fichier des Ecritures Comptables (FEC)");
const QString kFolderKey = QStringLiteral("fichier");

ReportWindowDef auditFileDef() {
    ReportWindowDef d;
    d.objectName = QStringLiteral("frmComptaFec");
    d.caption = kCaption;
    d.navigatorId = AuditFileWindow::kNavigatorId;
    d.sideTitle = QStringLiteral("Fichier des Ecritures Comptables");
    d.closeFallback = 7400;
    return d;
}

}  // namespace

AuditFileWindow::AuditFileWindow(AccountingContext& context, core::Services services,
                                 activity::WindowSession session, QWidget* parent)
    // The frame counts the window among the open modules.
    : ReportFrameWindow(auditFileDef(), context, services, session, parent),
      lock_(context, services, {}, sheet(), kCaption, 7400) {
    connect(&options(), &ui::Panel::buttonPressed, this, [this](ui::PanelItem* item) {
        if (!item || item->key() != kFolderKey)
            return;
        const QString shown = item->text().trimmed();
        const QString start = shown.isEmpty() ? context_.connection().target().folder : shown;
        const QString chosen = chooseFolder_
                                   ? chooseFolder_(start)
                                   : QFileDialog::getExistingDirectory(
                                         this, QStringLiteral("Répertoire et fichier FEC"), start);
        if (!chosen.isEmpty())
            item->setValue(QDir::toNativeSeparators(chosen));
    });
    buildOptions();
}

void AuditFileWindow::addTrailingOptions() {
    options().add(ui::ItemType::TextWithButton, kFolderKey, QStringLiteral("Répertoire :\t"));
}

bool AuditFileWindow::ask(const QString& text) {
    return services_.message &&
           services_.message->timedMsgBox(text, core::MsgKind::YesNo, core::MsgAnswer::No, kCaption,
                                          30) == core::MsgAnswer::Yes;
}

bool AuditFileWindow::execute() {
    if (!lock_.isHeld())
        return true;
    const QString folder = options().item(kFolderKey)->text().trimmed();
    if (folder.isEmpty())
        return true;  // no folder chosen: the command does nothing
    const reports::NormalisedOptions n = readPeriodAndTypes();
    if (!QFileInfo(folder).isDir()) {
        say(QStringLiteral("Le répertoire « %1 » n'existe pas.").arg(folder));
        return true;
    }
    processing::AuditFileRequest request;
    request.year = context_.code();
    request.from = n.from;
    request.to = n.to;
    request.drafts = n.draft;
    request.validated = n.validated;
    request.folder = QDir::fromNativeSeparators(folder);
    try {
        WindowLedger ledger(context_, services_);
        const processing::AuditFilePlan plan = processing::PlanAuditFile(*ledger, request);
        if (!plan.refusal.isEmpty()) {
            say(plan.refusal);
            return true;
        }
        // Every question before the first byte: the file is then written whole or not at all.
        const QString name = QFileInfo(plan.path).fileName();
        if (QFileInfo::exists(plan.path) &&
            !ask(QStringLiteral("Le fichier « %1 » existe déjà dans ce répertoire.\n\nVoulez-vous "
                                "le remplacer ?")
                     .arg(name)))
            return true;
        if (!plan.missing.isEmpty() &&
            !ask(QStringLiteral("Des lignes n'ont pas toutes les zones exigées : le fichier "
                                "sera refusé au contrôle.\n\n") +
                 plan.missing.join(QLatin1Char('\n')) +
                 QStringLiteral("\n\nVoulez-vous quand même produire le fichier ?")))
            return true;
        if (services_.status)
            services_.status->showProgress(0, kCaption);
        const processing::AuditFileTotals totals =
            processing::WriteAuditFile(*ledger, request, plan);
        if (services_.status)
            services_.status->showStatusMessage();
        if (services_.message)
            services_.message->timedMsgBox(processing::AuditFileMessage(totals), core::MsgKind::Ok,
                                           core::MsgAnswer::Ok, kCaption, 30);
    } catch (const processing::Refused& refused) {
        if (services_.status)
            services_.status->showStatusMessage();
        say(refused.message());
        return true;
    }
    sheet().requestUnload(def_.closeFallback);
    return true;
}

}  // namespace qm::accounting
