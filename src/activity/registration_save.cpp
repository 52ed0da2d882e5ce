#include "activity/registration_save.h"

#include "activity/body_payments.h"
#include "activity/payment_balance.h"
#include "activity/payment_lines.h"
#include "activity/registration_mapping.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

const QString kTable = QStringLiteral("ACTIVITES");
const QString kSaveTitle = QStringLiteral("Enregistrement");
const QString kCheckTitle = QStringLiteral("Contrôle de la saisie");

const data::TableDef& activites() {
    return *data::Catalogue::instance().table(kTable);
}

qint64 intOf(const data::Record& row, const char* column) {
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() || !v.isValid() ? 0 : v.toLongLong();
}

}  // namespace

RegistrationEditor::~RegistrationEditor() {
    data::releaseLock(rowLock_);
}

void RegistrationEditor::beginNew(const QString& command) {
    data::releaseLock(rowLock_);
    edit_ = {command, ctx_.now(), 0, 0};
    enr_ = 0;
}

bool RegistrationEditor::beginModify(qint64 enr) {
    cancel();
    if (!ctx_.services.message)
        throw std::logic_error("a registration is modified with a message service");
    if (!data::lockRecord(ctx_.conn, *ctx_.services.message, rowLock_, kTable, enr,
                          QStringLiteral("Modification de l'inscription N° %1").arg(enr)))
        return false;
    const std::optional<data::Record> row = data::Record::load(ctx_.conn, activites(), enr);
    if (!row) {
        data::releaseLock(rowLock_);
        return false;
    }
    edit_ = {kModify, ctx_.now(), intOf(*row, "Modifie_nombre"), intOf(*row, "Modifie_temps")};
    enr_ = enr;
    return true;
}

void RegistrationEditor::cancel() {
    data::releaseLock(rowLock_);
    edit_ = {};
    enr_ = 0;
}

RegistrationSaveResult RegistrationEditor::fail(const QString& message, const QString& title,
                                                const QString& key) {
    if (ctx_.services.message)
        ctx_.services.message->timedMsgBox(message, core::MsgKind::Ok, core::MsgAnswer::Ok, title,
                                           30);
    RegistrationSaveResult r;
    r.enr = enr_;
    r.message = message;
    r.focusKey = key;
    return r;
}

RegistrationSaveResult RegistrationEditor::save(const RegistrationSaveRequest& request) {
    if (!isEditing())
        throw std::logic_error("save without an edit");
    const ItemCheck check = CheckPaymentItems(request.sheet);
    if (!check.passed())
        return fail(check.message, kCheckTitle, check.key);

    const bool modification = edit_.isModification();
    data::Lock saveLock;
    std::unique_ptr<data::Transaction> ownTransaction;
    data::Transaction* transaction = nullptr;
    try {
        if (modification) {
            ownTransaction = std::make_unique<data::Transaction>(ctx_.conn.transaction());
            transaction = ownTransaction.get();
        } else {
            if (!data::acquireGlobalLock(ctx_.conn, *ctx_.services.message, saveLock))
                return fail(QStringLiteral("L'enregistrement a été abandonné."), kSaveTitle);
            transaction = saveLock.transaction();
        }

        std::optional<data::Record> row;
        if (modification) {
            row = data::Record::load(ctx_.conn, activites(), enr_);
            if (!row)
                throw data::DbError(
                    QStringLiteral("L'inscription a été supprimée sur un autre poste : elle ne "
                                   "peut être enregistrée."));
            // The row lock may have been lost (a workstation cut off): what another workstation
            // saved meanwhile must not be overwritten.
            if (intOf(*row, "Modifie_nombre") != edit_.storedCount)
                throw data::DbError(
                    QStringLiteral("L'inscription a été modifiée sur un autre poste depuis le "
                                   "début de votre saisie : vos modifications ne peuvent être "
                                   "enregistrées."));
        } else {
            row.emplace(activites());
            row->setValue(QStringLiteral("ACTIVITE_table"), request.activityCode);
            row->setValue(QStringLiteral("ACTIVITE_monnaie"), QStringLiteral("€"));
        }
        if (request.storeRegistration)
            request.storeRegistration(*row);
        const QString previousPiece = row->value(QStringLiteral("PIECE")).toString();
        const QString piece = StoreSheetToRecord(ctx_, request.sheet, *row);
        StampRecord(*row, edit_, ctx_.conn.identity(), ctx_.now());
        row->save(ctx_.conn);
        const qint64 enr = row->enr();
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
        transaction->commit();
        data::releaseLock(saveLock);
        data::releaseLock(rowLock_);
        edit_ = {};
        enr_ = 0;
        RegistrationSaveResult r;
        r.saved = true;
        r.enr = enr;
        r.piece = piece;
        return r;
    } catch (const data::DbError& e) {
        // Nothing of the save stays: the transaction rolls back, the save lock goes; the row lock
        // and the edit stay so that the user can try again.
        if (transaction && transaction->isActive())
            transaction->rollback();
        data::releaseLock(saveLock);
        return fail(QStringLiteral("L'enregistrement ne peut être effectué :\n\n") + e.message(),
                    kSaveTitle);
    }
}

}  // namespace qm::activity
