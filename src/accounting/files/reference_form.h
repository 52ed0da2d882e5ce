#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/check_failure.h"
#include "core/services/services.h"
#include "ui/model/commands/list_form_commands.h"
#include "ui/model/list/list_data.h"
#include "ui/model/panel/panel.h"

namespace qm::accounting {

class AccountingContext;

// The five accounting reference windows: one table each, the accounts windows grouped.
enum class ReferenceKind { Exercices, Journals, GeneralAccounts, Suppliers, Customers };

struct ReferenceDef {
    ReferenceKind kind;
    QString form;     // frmComptaJournaux
    QString caption;  // "Journaux comptables"
    int navigatorId = 0;
    QString table;
    QString focusItem;
    QString sheetTitle;
    QString listTitle;
};
const ReferenceDef& referenceDef(ReferenceKind kind);

// What the window does for the form; the parts left empty do nothing.
struct ReferenceView {
    std::function<void(int tab)> showTab;  // 1 list, 2 sheet, 3 preview
    std::function<void(const QString& key)> focusItem;
    std::function<void()> focusSheet;
    std::function<void()> refreshCommands;
    std::function<void()> listReloaded;
    std::function<void()> previewList;
    std::function<void()> printPreview;
    std::function<void()> savePreviewAsPdf;
    std::function<void()> quitContinues;
};

// A reference form of the working exercice on the list-form commands: the list (rows of the
// exercice, the accounts under their class or initial), the sheet of one row, its checks, the
// uniqueness checked again inside the save, the third party saved with its account, and the
// deletions refused while lines use the row.
class ReferenceForm : public ui::ListForm {
public:
    ReferenceForm(ReferenceKind kind, AccountingContext& context, core::Services services);
    ~ReferenceForm() override;

    void start();

    const ReferenceDef& definition() const { return def_; }
    ui::Panel& sheet() { return sheet_; }
    const ui::ListData& rows() const { return rows_; }
    // The column the list groups on ("Classe", "Initiale"); empty for a flat list.
    QString groupColumn() const;
    qint64 selectedKey() const { return selected_; }
    void select(qint64 enr) { selected_ = enr; }
    QString rowLabel(qint64 enr) const;

    const QString& mode() const { return state_.mode; }
    bool isModified() const { return state_.modified; }
    bool inEdit() const { return state_.inEdit; }
    bool isEditing() const { return state_.edit.isEditing(); }
    int tab() const { return tab_; }
    // The accounting files' list: closed exercices too.
    void setShowAll(bool all);
    bool showAll() const { return showAll_; }
    // The preview's title lines.
    QString previewTitle() const;

    void setView(ReferenceView view) { view_ = std::move(view); }
    void setReadOnlyUser(bool on) { readOnlyUser_ = on; }
    void setQuitFlag(bool* quitInProgress) { quitInProgress_ = quitInProgress; }
    void setSaveQuestionSeconds(int seconds) { saveQuestionSeconds_ = seconds; }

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
    QString deleteRefusal(qint64 enr) override;
    void recheckInSave(qint64 enr) override;
    void writeAlongside(qint64 enr) override;

private:
    bool isThirdParty() const;
    bool isAccount() const;
    QString root() const;
    int codeLength() const;
    void buildSheet();
    void fillSheet(qint64 enr);
    void wireSheet();
    void changed();
    void editEnded(ui::PanelItem& item);
    bool listOpening(ui::PanelItem& item);
    void followFlags();
    QString exerciceCaption() const;

    const ReferenceDef& def_;
    AccountingContext& context_;
    core::Services services_;
    ui::Panel sheet_;
    ui::ListData rows_;
    ui::ListFormState state_;
    ui::ListFormCommands commands_;
    ReferenceView view_;
    qint64 selected_ = 0;
    int tab_ = 1;
    int loading_ = 0;
    bool showAll_ = false;
    bool readOnlyUser_ = false;
    bool* quitInProgress_ = nullptr;
    int saveQuestionSeconds_ = 30;
};

// The label of an account class: "Capitaux" for 1 up to "Produits" for 7, the character itself
// otherwise.
QString accountClassLabel(const QString& code);

}  // namespace qm::accounting
