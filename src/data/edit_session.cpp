#include "data/edit_session.h"

#include <QStringList>
#include <optional>
#include <stdexcept>

#include "core/services/message_service.h"
#include "data/db_error.h"

namespace qm::data {

namespace {

const QString kModifieNombre = QStringLiteral("Modifie_nombre");
const QString kModifieTemps = QStringLiteral("Modifie_temps");

qint64 countOf(const Record& row, const QString& column) {
    const QVariant v = row.value(column);
    return v.isNull() || !v.isValid() ? 0 : v.toLongLong();
}

// A name as long as its stamp column takes.
QString fitted(const Record& row, const QString& column, const QString& text) {
    const ColumnDef* c = row.column(column);
    return c && c->size > 0 ? text.left(c->size) : text;
}

}  // namespace

bool isStampColumn(const QString& column) {
    static const QStringList stamps = {
        QStringLiteral("Cree_le"),     QStringLiteral("Cree_poste"),
        QStringLiteral("Cree_par"),    kModifieNombre,
        QStringLiteral("Modifie_le"),  QStringLiteral("Modifie_poste"),
        QStringLiteral("Modifie_par"), kModifieTemps};
    return stamps.contains(column, Qt::CaseInsensitive);
}

void StampRecord(Record& row, const EditStamps& edit, const Identity& who, const QDateTime& now) {
    const qint64 seconds = qMax<qint64>(0, edit.start.isValid() ? edit.start.secsTo(now) : 0);
    const QString prefix = edit.modification ? QStringLiteral("Modifie_") : QStringLiteral("Cree_");
    row.setValue(prefix + QStringLiteral("le"), edit.start);
    row.setValue(prefix + QStringLiteral("poste"),
                 fitted(row, prefix + QStringLiteral("poste"), who.workstation));
    row.setValue(prefix + QStringLiteral("par"),
                 fitted(row, prefix + QStringLiteral("par"), who.user));
    if (edit.modification) {
        row.setValue(kModifieNombre, edit.storedCount + 1);
        row.setValue(kModifieTemps, seconds + edit.storedSeconds);
    } else {
        row.setValue(kModifieTemps, seconds);
    }
}

void RecordEditSession::beginNew(const TableDef& table, const QDateTime& start) {
    end();
    table_ = &table;
    stamps_ = {false, start, 0, 0};
}

bool RecordEditSession::beginModify(Connection& conn, core::MessageService& messages,
                                    const TableDef& table, qint64 enr, const QDateTime& start,
                                    const QString& title) {
    end();
    if (!lockRecord(conn, messages, rowLock_, table.name, enr, title))
        return false;
    // Read once the row is held: what it says now is what the save must still find.
    const std::optional<Record> row = Record::load(conn, table, enr);
    if (!row) {
        releaseLock(rowLock_);  // deleted on another workstation
        return false;
    }
    table_ = &table;
    enr_ = enr;
    stamps_ = {true, start, 0, 0};
    if (table.hasStamps) {
        stamps_.storedCount = countOf(*row, kModifieNombre);
        stamps_.storedSeconds = countOf(*row, kModifieTemps);
    }
    return true;
}

void RecordEditSession::end() {
    releaseLock(rowLock_);
    table_ = nullptr;
    enr_ = 0;
    stamps_ = {};
}

RecordEditSession::SaveOutcome RecordEditSession::save(Connection& conn,
                                                       core::MessageService& messages,
                                                       const QDateTime& now, const QString& title,
                                                       const SaveSteps& steps) {
    if (!isEditing())
        throw std::logic_error("a save without an edit");
    SaveOutcome outcome;
    Lock saveLock;
    std::optional<Transaction> ownTransaction;
    try {
        Transaction* transaction = nullptr;
        std::optional<Record> row;
        if (isModification()) {
            ownTransaction.emplace(conn.transaction());
            transaction = &*ownTransaction;
            row = Record::load(conn, *table_, enr_);
            if (!row)
                throw DbError(
                    QStringLiteral("Cet enregistrement a été supprimé sur un autre poste : il ne "
                                   "peut être enregistré."));
            // The row lock may have been lost (a workstation cut off): what another workstation
            // saved meanwhile must not be overwritten.
            if (table_->hasStamps && countOf(*row, kModifieNombre) != stamps_.storedCount)
                throw DbError(
                    QStringLiteral("Cet enregistrement a été modifié sur un autre poste depuis le "
                                   "début de votre saisie : vos modifications ne peuvent être "
                                   "enregistrées."));
        } else {
            if (!acquireGlobalLock(conn, messages, saveLock)) {
                outcome.status = SaveStatus::GaveUp;
                return outcome;
            }
            transaction = saveLock.transaction();
            row.emplace(*table_);
        }
        if (steps.fill)
            steps.fill(*row);
        if (table_->hasStamps)
            StampRecord(*row, stamps_, conn.identity(), now);
        row->save(conn);
        outcome.enr = row->enr();
        if (steps.afterWrite)
            steps.afterWrite(outcome.enr);
        transaction->commit();
    } catch (const DbError& e) {
        // Nothing of the save stays: the transaction rolls back and the save lock goes with it;
        // the edit and its row lock stay.
        ownTransaction.reset();
        releaseLock(saveLock);
        outcome.status = SaveStatus::Failed;
        outcome.enr = 0;
        outcome.message =
            QStringLiteral("L'enregistrement ne peut être effectué :\n\n") + e.message();
        messages.timedMsgBox(outcome.message, core::MsgKind::Ok, core::MsgAnswer::Ok, title, 30);
        return outcome;
    }
    releaseLock(saveLock);
    end();
    outcome.status = SaveStatus::Saved;
    return outcome;
}

}  // namespace qm::data
