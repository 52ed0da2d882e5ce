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

}  // namespace

ListFormCommands::ListFormCommands(QString table, QString focusItem, data::Db db)
    : table_(std::move(table)), focusItem_(std::move(focusItem)), db_(db) {}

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
    const data::TableDef* def = data::Catalogue::instance().table(table_, db_);
    if (command == kNouveau || command == QLatin1String("ID_Dupliquer")) {
        if (!def)
            return;
        state.edit.beginNew(*def, context.clock.now());
        state.mode = kNouveau;
        state.inEdit = true;
        state.enr = selected.key;
        form.onDisplayRecord(command == kNouveau ? QString() : QString::number(selected.key));
        return openSheet(form);
    }
    if (command == kModifier || command == kVisualiser) {
        if (selected.key == 0 || !def)
            return;
        if (command == kModifier) {
            if (!state.edit.beginModify(context.connection, context.messages, *def, selected.key,
                                        context.clock.now(),
                                        QStringLiteral("Modification de ") + selected.caption))
                return;
            state.inEdit = true;
        }
        state.mode = command;
        state.enr = selected.key;
        form.onDisplayRecord(QString::number(selected.key));
        return openSheet(form);
    }
    if (command == QLatin1String("ID_Enregistrer"))
        return save(form, state, context);
}

void ListFormCommands::cancel(ListForm& form, ListFormState& state, ListFormContext& context) {
    state.modified = false;
    if (!state.mode.isEmpty()) {
        state.edit.end();
        state.mode.clear();
        state.inEdit = false;
    }
    form.showTab(1);
    if (context.quitInProgress && *context.quitInProgress)
        form.continueQuit();
}

void ListFormCommands::openSheet(ListForm& form) {
    form.showTab(2);
    form.focusSheetItem(focusItem_);
}

void ListFormCommands::remove(const SelectedRow& selected, ListForm& form, ListFormState& state,
                              ListFormContext& context) {
    if (selected.key == 0)
        return;
    state.enr = selected.key;
    const QString refusal = form.deleteRefusal(selected.key);
    if (!refusal.isEmpty()) {
        context.messages.timedMsgBox(refusal, MsgKind::Ok, MsgAnswer::Ok, form.caption(), 30);
        return;
    }
    // Asked first, deleted after: no transaction stays open while the question waits.
    const MsgAnswer answer =
        context.messages.timedMsgBox(QStringLiteral("Voulez-vous supprimer l'enregistrement : ") +
                                         selected.caption + QStringLiteral(" ?"),
                                     MsgKind::OkCancel, MsgAnswer::Cancel, form.caption(), 30);
    if (answer != MsgAnswer::Ok)
        return;
    const data::TableDef* def = data::Catalogue::instance().table(table_, db_);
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
    if (const std::optional<core::CheckFailure> failure = form.onControle()) {
        if (!failure->message.isEmpty())
            context.messages.timedMsgBox(failure->message, MsgKind::Ok, MsgAnswer::Ok,
                                         form.checkTitle(), 30);
        form.focusSheetItem(failure->focusKey);
        return;
    }
    if (!state.edit.isEditing())
        return;  // viewing: nothing to save
    data::RecordEditSession::SaveSteps steps;
    steps.fill = [&form](data::Record& record) {
        form.recheckInSave(record.isNew() ? 0 : record.enr());
        for (const auto& [key, value] : form.sheetValues()) {
            const data::ColumnDef* column = record.table().column(key);
            if (key.isEmpty() || !column || column->name != key ||
                column->type == data::ColumnType::Counter || data::isStampColumn(key))
                continue;
            record.setValue(key, value.typeId() == QMetaType::QString
                                     ? QVariant(value.toString().trimmed())
                                     : value);
        }
    };
    steps.afterWrite = [&form](qint64 enr) { form.writeAlongside(enr); };
    const data::RecordEditSession::SaveOutcome outcome = state.edit.save(
        context.connection, context.messages, context.clock.now(), form.caption(), steps);
    if (!outcome.saved())
        return;  // the sheet stays in edit, with its row lock when it modifies

    state.enr = outcome.enr;
    state.modified = false;
    state.mode.clear();
    state.inEdit = false;
    form.onQuery();
    form.showTab(1);
}

}  // namespace qm::ui
