#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/check_failure.h"
#include "core/services/services.h"
#include "ui/model/commands/list_form_commands.h"
#include "ui/model/list/list_data.h"
#include "ui/model/panel/panel.h"

namespace qm::data {
class Connection;
}

namespace qm::members {

// One column of a look-up window's list: its caption (also its key), the table column it shows
// and how it reads, sorts and lines up.
struct LookupColumn {
    QString caption;
    QString column;
    ui::ListColumn display;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format;  // a date's display format; empty for the list's own
};

// What sets one look-up window apart from the others.
struct LookupTableDef {
    QString form;  // frmOrganisme
    QString caption;
    QString title;  // the side bars' title; the caption when empty
    int navigatorId = 0;
    QString table;
    QList<LookupColumn> columns;
    QString labelColumn;   // the caption of the list column that names a row in the questions
    QString focusItem;     // the sheet item selected when the sheet opens
    bool preview = false;  // "ID_Aperçu" draws the list
    // The preview in portrait; false: in the orientation chosen on the command band.
    bool portraitPreview = true;
};

// What the window does for the form; the parts left empty do nothing.
struct LookupView {
    std::function<void(int tab)> showTab;  // 1 list, 2 sheet, 3 preview
    std::function<void(const QString& key)> focusItem;
    std::function<void()> focusSheet;
    std::function<void()> refreshCommands;  // the command band for the tab and the mode
    std::function<void()> listReloaded;
    std::function<void()> previewList;
    std::function<void()> printPreview;
    std::function<void()> savePreviewAsPdf;
    std::function<void()> quitContinues;  // "ID_Quitter" to the dispatcher
};

// The look-up table form: the list of every row of one small table and the sheet that creates,
// edits or shows one row, on the one-table list commands (row lock, save lock for a new row,
// stamps, cancel question, delete after confirmation). Each window adds its sheet, its checks and
// what its rows mean to the rest of the program through the hooks below.
class LookupTableForm : public ui::ListForm {
public:
    LookupTableForm(LookupTableDef def, data::Connection& conn, core::Services services);
    ~LookupTableForm() override;

    // Builds the sheet and reads the list; the first row becomes the selected one.
    void start();

    const LookupTableDef& definition() const { return def_; }
    data::Connection& connection() const { return conn_; }
    ui::Panel& sheet() { return sheet_; }
    const ui::Panel& sheet() const { return sheet_; }
    const ui::ListData& rows() const { return rows_; }
    // The selected row of the list (0 for none).
    qint64 selectedKey() const { return selected_; }
    void select(qint64 enr) { selected_ = enr; }
    // The text of that row in the column named by the definition's label column.
    QString rowLabel(qint64 enr) const;

    // "ID_Nouveau", "ID_Modifier", "ID_Visualiser" or empty.
    const QString& mode() const { return state_.mode; }
    bool isModified() const { return state_.modified; }
    // A new or modified row is open (the mark the quit looks for).
    bool inEdit() const { return state_.inEdit; }
    bool isLoading() const { return loading_ > 0; }
    int tab() const { return tab_; }
    const ui::ListFormState& state() const { return state_; }

    void setView(LookupView view) { view_ = std::move(view); }
    void setReadOnlyUser(bool on) { readOnlyUser_ = on; }
    void setQuitFlag(bool* quitInProgress) { quitInProgress_ = quitInProgress; }
    void setSaveQuestionSeconds(int seconds) { saveQuestionSeconds_ = seconds; }

    // The window interface: every command of the bands, the double click and the Delete key.
    void onMenuAction(const QString& command);

    // ui::ListForm
    QString caption() const override { return def_.caption; }
    std::optional<core::CheckFailure> onControle() override;
    void onQuery() override;
    void onMenuRefresh() override;
    void onDisplayRecord(const QString& recordKey) override;
    void showTab(int tab) override;
    void focusSheetItem(const QString& key) override;
    void focusSheet() override;
    QList<QPair<QString, QVariant>> sheetValues() const override;
    void previewList() override;
    void printPreview() override;
    void savePreviewAsPdf() override;
    void continueQuit() override;
    // The windows answer deleteRefusal (the rows that still use a code) and writeAlongside (what
    // goes with the row in the save's transaction) where they need to.

protected:
    core::Services& services() { return services_; }
    // The row being modified; 0 for a new one.
    qint64 editedKey() const { return state_.edit.enr(); }
    bool isEditing() const { return state_.edit.isEditing(); }

    // The window's sheet: every keyed item names a column of the table, or is one of the
    // window's own items that are not stored.
    virtual void buildSheet(ui::Panel& sheet) = 0;
    // The window's checks before a save: the first failure, nothing when the sheet passes.
    virtual std::optional<core::CheckFailure> check() { return std::nullopt; }
    // Fills the emptied sheet from the row (enr 0: a new row). The usual form fills every keyed
    // item that names a column.
    virtual void fillSheet(qint64 enr);
    // Whether the save stores this item; the usual form stores every column's item.
    virtual bool storesItem(const ui::PanelItem& item) const;
    // After a save that went through.
    virtual void saved() {}
    // Item events: a value changed (also while loading), a click, a list opening (false keeps it
    // shut), an edit ended (the usual form trims the text).
    virtual void itemValueChanged(ui::PanelItem& item) { Q_UNUSED(item); }
    virtual void itemClicked(ui::PanelItem& item) { Q_UNUSED(item); }
    virtual bool listOpening(ui::PanelItem& item);
    virtual void editEnded(ui::PanelItem& item);

    // Items whose empty text stores 0 rather than Null (counts and codes that read 0 as "none").
    void storeZeroWhenEmpty(const QStringList& keys) { zeroWhenEmpty_ << keys; }

private:
    void wireSheet();
    void changed();
    void selectAfterReload(qint64 enr);

    LookupTableDef def_;
    data::Connection& conn_;
    core::Services services_;
    ui::Panel sheet_;
    ui::ListData rows_;
    ui::ListFormState state_;
    ui::ListFormCommands commands_;
    LookupView view_;
    QStringList zeroWhenEmpty_;
    qint64 selected_ = 0;
    int tab_ = 1;
    int loading_ = 0;
    bool queried_ = false;  // the list was read again during the command
    bool readOnlyUser_ = false;
    bool* quitInProgress_ = nullptr;
    int saveQuestionSeconds_ = 30;
};

}  // namespace qm::members
