#include "ui/model/commands/list_form_commands.h"

#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/record.h"

namespace qm::ui {

using core::MsgAnswer;
using core::MsgKind;

namespace {

const QString kNouveau = QStringLiteral("ID_Nouveau");
const QString kModifier = QStringLiteral("ID_Modifier");
const QString kVisualiser = QStringLiteral("ID_Visualiser");

bool isStampColumn(const QString& name) {
    static const QStringList stamps = {
        QStringLiteral("Cree_le"),     QStringLiteral("Cree_poste"),
        QStringLiteral("Cree_par"),    QStringLiteral("Modifie_nombre"),
        QStringLiteral("Modifie_le"),  QStringLiteral("Modifie_poste"),
        QStringLiteral("Modifie_par"), QStringLiteral("Modifie_temps")};
    return stamps.contains(name);
}

}  // namespace

ListFormCommands::ListFormCommands(QString table, QString focusItem)
    : table_(std::move(table)), focusItem_(std::move(focusItem)) {}

void ListFormCommands::handle(const QString& command, const SelectedRow& selected, ListForm& form,
                              ListFormState& state, ListFormContext& context) {
    if (command == QLatin1String("ID_Annuler")) {
        if (state.modified) {
            const int seconds = context.timeoutSeconds > 0 ? context.timeoutSeconds : 30;
            const core::MsgResult r = context.messages.ask(
                {QStringLiteral("Voulez-vous enregistrer les modifications ?"), form.caption(),
                 MsgKind::YesNoCancel, MsgAnswer::No, seconds, false});
            // Only a "Non" left to the countdown lets a quit in progress go on.
            const bool userAnswered = !(r.answer == MsgAnswer::No && r.timedOut);
            if (userAnswered && context.quitInProgress)
                *context.quitInProgress = false;
            if (r.answer == MsgAnswer::Cancel) {
                form.focusSheet();
                return;
            }
            if (r.answer == MsgAnswer::Yes)
                return save(form, state, context);
        }
        return cancel(form, state, context);
    }
    if (command == QLatin1String("ID_Actualiser")) {
        state.enr = selected.key;
        form.onQuery();
        form.onMenuRefresh();
        form.showTab(1);
        return;
    }
    if (command == QString::fromUtf16(u"ID_Aperçu")) {
        if (context.listRows > 0) {
            form.previewList();
            form.showTab(3);
        }
        return;
    }
    if (command == QLatin1String("ID_Imprimer"))
        return form.printPreview();
    if (command == QLatin1String("ID_Pdf"))
        return form.savePreviewAsPdf();
    if (command == QLatin1String("ID_Fermer"))
        return form.showTab(1);
    if (command == QLatin1String("ID_Supprimer"))
        return remove(selected, form, state, context);
    if (command == kNouveau || command == QLatin1String("ID_Dupliquer")) {
        state.mode = kNouveau;
        state.inEdit = true;
        state.enr = selected.key;
        form.onSmartUI2Display(command == kNouveau ? QString() : QString::number(selected.key));
        return openSheet(form, state, context);
    }
    if (command == kModifier || command == kVisualiser) {
        if (selected.key == 0)
            return;
        if (command == kModifier && !beginModification(selected, state, context))
            return;
        state.mode = command;
        state.enr = selected.key;
        form.onSmartUI2Display(QString::number(selected.key));
        return openSheet(form, state, context);
    }
    if (command == QLatin1String("ID_Enregistrer"))
        return save(form, state, context);
}

void ListFormCommands::cancel(ListForm& form, ListFormState& state, ListFormContext& context) {
    state.modified = false;
    if (!state.mode.isEmpty()) {
        data::releaseLock(state.rowLock);
        state.mode.clear();
        state.inEdit = false;
    }
    form.showTab(1);
    if (context.quitInProgress && *context.quitInProgress)
        form.continueQuit();
}

bool ListFormCommands::beginModification(const SelectedRow& selected, ListFormState& state,
                                         ListFormContext& context) {
    const data::TableDef* def = data::Catalogue::instance().table(table_);
    if (!def)
        return false;
    const QString table = context.connection.dialect().tableRef(def->name, def->db);
    // Deleted meanwhile by another workstation: nothing opens.
    if (!context.connection
             .scalar(QStringLiteral("SELECT Enr FROM %1 WHERE Enr = ?").arg(table), {selected.key})
             .isValid())
        return false;
    if (!data::lockRecord(context.connection, context.messages, state.rowLock, def->name,
                          selected.key, QStringLiteral("Modification de ") + selected.caption))
        return false;
    state.editCount = 0;
    state.editSeconds = 0;
    if (def->hasStamps) {
        data::Query q = context.connection.query(
            QStringLiteral("SELECT Modifie_nombre, Modifie_temps FROM %1 WHERE Enr = ?").arg(table),
            {selected.key});
        if (q.next()) {
            state.editCount = int(q.integer(QStringLiteral("Modifie_nombre")));
            state.editSeconds = int(q.integer(QStringLiteral("Modifie_temps")));
        }
    }
    state.inEdit = true;
    return true;
}

void ListFormCommands::openSheet(ListForm& form, ListFormState& state, ListFormContext& context) {
    form.showTab(2);
    form.focusSheetItem(focusItem_);
    state.editStart = context.clock.now();
}

void ListFormCommands::remove(const SelectedRow& selected, ListForm& form, ListFormState& state,
                              ListFormContext& context) {
    if (selected.key == 0)
        return;
    state.enr = selected.key;
    // Asked first, deleted after: no transaction stays open while the question waits.
    const MsgAnswer answer =
        context.messages.timedMsgBox(QStringLiteral("Voulez-vous supprimer l'enregistrement : ") +
                                         selected.caption + QStringLiteral(" ?"),
                                     MsgKind::OkCancel, MsgAnswer::Cancel, form.caption(), 30);
    if (answer != MsgAnswer::Ok)
        return;
    const data::TableDef* def = data::Catalogue::instance().table(table_);
    if (!def)
        return;
    try {
        data::Transaction t = context.connection.transaction();
        context.connection.exec(QStringLiteral("DELETE FROM %1 WHERE Enr = ?")
                                    .arg(context.connection.dialect().tableRef(def->name, def->db)),
                                {selected.key});
        t.commit();
    } catch (const data::DbError& e) {
        context.messages.timedMsgBox(e.message(), MsgKind::Ok, MsgAnswer::Ok, form.caption(), 30);
        return;
    }
    form.onQuery();
}

void ListFormCommands::save(ListForm& form, ListFormState& state, ListFormContext& context) {
    form.commitPendingEdit();
    QString error, itemKey;
    form.onControle(error, itemKey);
    if (!error.isEmpty()) {
        context.messages.timedMsgBox(error, MsgKind::Ok, MsgAnswer::Ok,
                                     QString::fromUtf16(u"Contrôle"), 30);
        form.focusSheetItem(itemKey);
        return;
    }
    const data::TableDef* def = data::Catalogue::instance().table(table_);
    if (!def)
        return;

    const bool modifying = state.mode == kModifier;
    data::Lock saveLock;
    qint64 savedKey = state.enr;
    try {
        std::optional<data::Transaction> transaction;
        if (modifying) {
            transaction.emplace(context.connection.transaction());
        } else if (!data::acquireGlobalLock(context.connection, context.messages, saveLock)) {
            return;  // the user gave up waiting: the sheet stays in edit
        }

        std::optional<data::Record> record;
        if (modifying) {
            record = data::Record::load(context.connection, *def, state.enr);
            if (!record)
                throw data::DbError(
                    QStringLiteral("Cet enregistrement a été supprimé par un autre poste."));
            // A lost row lock must not let this save overwrite another workstation's.
            if (def->hasStamps &&
                record->value(QStringLiteral("Modifie_nombre")).toInt() != state.editCount)
                throw data::DbError(QStringLiteral(
                    "Cet enregistrement a été modifié par un autre poste depuis son ouverture."));
        } else {
            record.emplace(*def);
        }

        for (const auto& [key, value] : form.sheetValues()) {
            const data::ColumnDef* column = def->column(key);
            if (key.isEmpty() || !column || column->name != key ||
                column->type == data::ColumnType::Counter || isStampColumn(key))
                continue;
            record->setValue(key, value.typeId() == QMetaType::QString
                                      ? QVariant(value.toString().trimmed())
                                      : value);
        }

        if (def->hasStamps) {
            const QDateTime now = context.clock.now();
            const qint64 seconds = std::max<qint64>(0, state.editStart.secsTo(now));
            const data::Identity& who = context.connection.identity();
            if (modifying) {
                record->setValue(QStringLiteral("Modifie_le"), state.editStart);
                record->setValue(QStringLiteral("Modifie_poste"), who.workstation);
                record->setValue(QStringLiteral("Modifie_par"), who.user);
                record->setValue(QStringLiteral("Modifie_nombre"), state.editCount + 1);
                record->setValue(QStringLiteral("Modifie_temps"), seconds + state.editSeconds);
            } else {
                record->setValue(QStringLiteral("Cree_le"), state.editStart);
                record->setValue(QStringLiteral("Cree_poste"), who.workstation);
                record->setValue(QStringLiteral("Cree_par"), who.user);
                record->setValue(QStringLiteral("Modifie_temps"), seconds);
            }
        }

        record->save(context.connection);
        savedKey = record->enr();
        if (transaction)
            transaction->commit();
        else
            saveLock.transaction()->commit();
    } catch (const data::DbError& e) {
        // Rolled back (the transaction and the save lock end here); the sheet stays in edit
        // with its row lock, so the user can correct and save again.
        data::releaseLock(saveLock);
        context.messages.timedMsgBox(e.message(), MsgKind::Ok, MsgAnswer::Ok, form.caption(), 30);
        return;
    }
    data::releaseLock(saveLock);
    data::releaseLock(state.rowLock);

    state.enr = savedKey;
    state.modified = false;
    state.mode.clear();
    state.inEdit = false;
    form.onQuery();
    form.showTab(1);
}

}  // namespace qm::ui
