#include "activity/registration_save.h"

#include "activity/body_payments.h"
#include "activity/payment_balance.h"
#include "activity/payment_lines.h"
#include "activity/registration_mapping.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

const QString kTable = QStringLiteral("ACTIVITES");
const QString kSaveTitle = QStringLiteral("Enregistrement");
const QString kCheckTitle = QStringLiteral("Contrôle de la saisie");

const data::TableDef& activites() {
    return *data::Catalogue::instance().table(kTable);
}

}  // namespace

void RegistrationEditor::beginNew() {
    edit_.beginNew(activites(), ctx_.now());
}

bool RegistrationEditor::beginModify(qint64 enr) {
    if (!ctx_.services.message)
        throw std::logic_error("a registration is modified with a message service");
    return edit_.beginModify(ctx_.conn, *ctx_.services.message, activites(), enr, ctx_.now(),
                             QStringLiteral("Modification de l'inscription N° %1").arg(enr));
}

void RegistrationEditor::cancel() {
    edit_.end();
}

RegistrationSaveResult RegistrationEditor::fail(const QString& message, const QString& title,
                                                const QString& key) {
    if (ctx_.services.message)
        ctx_.services.message->timedMsgBox(message, core::MsgKind::Ok, core::MsgAnswer::Ok, title,
                                           30);
    RegistrationSaveResult r;
    r.enr = edit_.enr();
    r.message = message;
    r.focusKey = key;
    return r;
}

RegistrationSaveResult RegistrationEditor::save(const RegistrationSaveRequest& request) {
    if (!isEditing())
        throw std::logic_error("save without an edit");
    if (!ctx_.services.message)
        throw std::logic_error("a registration is saved with a message service");
    if (const std::optional<core::CheckFailure> failure = CheckPaymentItems(request.sheet))
        return fail(failure->message, kCheckTitle, failure->focusKey);

    QString piece;
    QString previousPiece;
    data::RecordEditSession::SaveSteps steps;
    steps.fill = [&](data::Record& row) {
        if (row.isNew()) {
            row.setValue(QStringLiteral("ACTIVITE_table"), request.activityCode);
            row.setValue(QStringLiteral("ACTIVITE_monnaie"), QStringLiteral("€"));
        }
        if (request.storeRegistration)
            request.storeRegistration(row);
        previousPiece = row.value(QStringLiteral("PIECE")).toString();
        piece = StoreSheetToRecord(ctx_, request.sheet, row);
    };
    steps.afterWrite = [&](qint64 enr) {
        if (request.writeChildren)
            request.writeChildren(enr);
        SavePaymentLines(ctx_, enr, request.tillCode, request.sheet, request.tillLabel,
                         request.traits.councilPays);
        if (request.sheet.body)
            SaveBodyPayments(ctx_.conn, enr, *request.sheet.body);
        if (!piece.isEmpty() && !ctx_.settings.noLog)
            LogRegistration(ctx_.conn, enr, request.logChildren);
        if (request.post)
            request.post(enr, piece.isEmpty() ? previousPiece : piece);
    };
    const qint64 editedEnr = edit_.enr();
    const data::RecordEditSession::SaveOutcome outcome =
        edit_.save(ctx_.conn, *ctx_.services.message, ctx_.now(), kSaveTitle, steps);
    RegistrationSaveResult r;
    r.saved = outcome.saved();
    r.enr = outcome.saved() ? outcome.enr : editedEnr;
    r.piece = outcome.saved() ? piece : QString();
    if (outcome.status == data::RecordEditSession::SaveStatus::GaveUp)
        r.message = QStringLiteral("L'enregistrement a été abandonné.");
    else
        r.message = outcome.message;
    return r;
}

}  // namespace qm::activity
