#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/check_failure.h"
#include "data/edit_session.h"

namespace qm::core {
class Clock;
class MessageService;
}  // namespace qm::core

namespace qm::data {
class Connection;
}

namespace qm::ui {

// A form that keeps one table with a list and a record sheet (articles, commissions, the robot
// editor), as its commands reach it.
class ListForm {
public:
    virtual ~ListForm() = default;
    virtual QString caption() const = 0;
    // Validation: nothing accepts the record; a failure says why and names the item to focus.
    virtual std::optional<core::CheckFailure> onControle() = 0;
    // The title of the box that shows a failed check.
    virtual QString checkTitle() const { return QString::fromUtf16(u"Contrôle"); }
    // Reloads the list and reselects the record of the state's key.
    virtual void onQuery() = 0;
    virtual void onMenuRefresh() = 0;
    // Fills the sheet with the record of that key, or empties it for an empty text.
    virtual void onDisplayRecord(const QString& recordKey) = 0;
    // 1 the list, 2 the sheet, 3 the preview.
    virtual void showTab(int tab) = 0;
    virtual void focusSheetItem(const QString& key) = 0;
    virtual void focusSheet() {}
    // Commits the value of the item being typed into, before a save reads the sheet.
    virtual void commitPendingEdit() {}
    // The sheet's items: each key a column of the table, each value as the item holds it.
    virtual QList<QPair<QString, QVariant>> sheetValues() const = 0;
    // The list drawn into the preview under the form's caption, printed, saved as PDF.
    virtual void previewList() {}
    virtual void printPreview() {}
    virtual void savePreviewAsPdf() {}
    // The quit that asked to cancel this edit goes on ("ID_Quitter" to the dispatcher).
    virtual void continueQuit() {}
    // Why the record may not be deleted (rows still pointing at it), in French; empty allows it.
    // Asked before the delete question.
    virtual QString deleteRefusal(qint64 enr) {
        Q_UNUSED(enr);
        return {};
    }
    // Checks again, inside the save's transaction and under its locks, what another workstation
    // may have changed since onControle (a code taken meanwhile); throws data::DbError (French).
    virtual void recheckInSave(qint64 enr) { Q_UNUSED(enr); }
    // What the save writes with the record once it has its key, in the save's transaction; throws
    // data::DbError (French) to make the save fail and roll back.
    virtual void writeAlongside(qint64 enr) { Q_UNUSED(enr); }
};

// What the form keeps between commands.
struct ListFormState {
    QString mode;  // empty on the list, "ID_Nouveau", "ID_Modifier", "ID_Visualiser"
    bool modified = false;
    qint64 enr = 0;  // the record in the sheet; after a new record is saved, its key
    // From "ID_Nouveau", "ID_Dupliquer" or "ID_Modifier" to the save or the cancel; a
    // modification holds the row lock all along.
    data::RecordEditSession edit;
    bool inEdit = false;  // the sheet's edit mark, looked for by the quit sequence
};

// The selected row of the list: its record key (0 for none, a heading or the totals line) and
// the text that names it in messages.
struct SelectedRow {
    qint64 key = 0;
    QString caption;
};

struct ListFormContext {
    data::Connection& connection;
    core::MessageService& messages;
    const core::Clock& clock;
    bool* quitInProgress = nullptr;  // the main window's quit flag
    int timeoutSeconds = 30;         // TIMEOUT_app of the cancel question (0 counts as 30)
    int listRows = 0;                // records in the list
};

// The commands of the one-table list forms: opening an empty, duplicated, modified or viewed
// record (a record edit session for all but viewing), validation, the save, deletion after
// confirmation, refresh, preview and the cancel question.
class ListFormCommands {
public:
    // The table the form edits (in `db`) and the sheet item focused when the sheet opens.
    ListFormCommands(QString table, QString focusItem, data::Db db = data::Db::Gestion);

    void handle(const QString& command, const SelectedRow& selected, ListForm& form,
                ListFormState& state, ListFormContext& context);

private:
    void cancel(ListForm& form, ListFormState& state, ListFormContext& context);
    void save(ListForm& form, ListFormState& state, ListFormContext& context);
    void remove(const SelectedRow& selected, ListForm& form, ListFormState& state,
                ListFormContext& context);
    void openSheet(ListForm& form);

    QString table_;
    QString focusItem_;
    data::Db db_;
};

}  // namespace qm::ui
