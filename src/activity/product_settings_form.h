#pragma once

#include <QHash>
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

namespace qm::data {
class Connection;
}

namespace qm::activity {

// What the window does for a product settings form; the parts left empty do nothing.
struct ProductSettingsView {
    std::function<void(int tab)> showTab;  // 1 list, 2 sheet, 3 preview
    std::function<void(const QString& key)> focusItem;
    std::function<void()> focusSheet;
    std::function<void()> refreshCommands;
    std::function<void()> listReloaded;
    std::function<void()> commitPendingEdit;
    std::function<void()> previewList;
    std::function<void()> printPreview;
    std::function<void()> savePreviewAsPdf;
    std::function<void()> quitContinues;
};

// The drop-down lists of accounts and codes a product sheet offers.
enum class PickList {
    None,
    Names,
    OperatingAccounts,
    CustomerAccounts,
    ExpenseAccounts,
    SupplierAccounts,
    AnalyticCodes
};

// The entries of a list, made of the code, " -> " and the label, separated by ";"; missing, the
// list stays empty (the codes can still be typed).
using PickListReader = std::function<QString(PickList)>;

// What a product table looks like to its settings form.
struct ProductSettingsSetup {
    QString table;         // the product table, one row per product
    QString activityCode;  // the registrations' ACTIVITE_table
    QString caption;
    QString nameColumn;  // the establishment, first item of the sheet
    QString nameHeader;  // its list header
    QString startColumn;
    QString endColumn;
    bool portraitPreview = false;  // the list printed upright, whatever the band's choice
};

// The period checks of a product sheet: the name (its own message), a start date, an end date
// that reads as a date and is not before the start. Without `endRequired` an empty end is an
// open-ended product and an end that does not read is refused as wrong; with it, an end that is
// empty or does not read is missing.
std::optional<core::CheckFailure> checkProductPeriod(const QHash<QString, QString>& panel,
                                                     const ProductSettingsSetup& setup,
                                                     const QString& nameMessage, bool endRequired);

// The settings of a product table: the list of the products (all, or those still open), the
// record sheet of one product with its accounts, saved under the record edit protocol, deleted
// unless registrations of the activity use it. A product kind gives its items, their display and
// storage, its checks and the rows written or deleted with the product.
class ProductSettingsForm : public ui::ListForm {
public:
    ProductSettingsForm(data::Connection& conn, core::Services services,
                        ProductSettingsSetup setup);
    ~ProductSettingsForm() override;

    // Builds the panel, reads the settings and the list (latest start first).
    void start();

    data::Connection& connection() const { return conn_; }
    const ProductSettingsSetup& setup() const { return setup_; }
    ui::Panel& panel() { return panel_; }
    const ui::ListData& rows() const { return rows_; }
    qint64 selectedKey() const { return selected_; }
    void select(qint64 enr) { selected_ = enr; }
    // "En cours": only the products whose end date is today or later, or empty.
    bool currentOnly() const { return currentOnly_; }
    void setCurrentOnly(bool on);

    const QString& mode() const { return state_.mode; }
    bool isModified() const { return state_.modified; }
    bool inEdit() const { return state_.inEdit; }
    int tab() const { return tab_; }
    bool editable() const { return state_.edit.isEditing(); }
    bool isLoading() const { return loading_ > 0; }
    // Whether the body account items are shown (no detailed customer accounts, no cash basis).
    bool bodyAccountShown() const { return bodyShown_; }

    void setView(ProductSettingsView view) { view_ = std::move(view); }
    void setPickLists(PickListReader reader) { pickLists_ = std::move(reader); }
    void setReadOnlyUser(bool on) { readOnlyUser_ = on; }
    void setQuitFlag(bool* quitInProgress) { quitInProgress_ = quitInProgress; }
    void setSaveQuestionSeconds(int seconds) { saveQuestionSeconds_ = seconds; }

    // The title printed above the previewed list.
    virtual QString previewTitle() const { return caption() + QStringLiteral("\n\n"); }

    // Every command of the bands, the double click and the Delete key.
    void onMenuAction(const QString& command);
    // Whether the window may close now: an edit with changes asks whether to save them first
    // (the edit goes on after "Annuler" or a refused save); one without changes ends.
    bool closeEdit();

    // ui::ListForm
    QString caption() const override { return setup_.caption; }
    QString checkTitle() const override { return QString::fromUtf8("Contrôle de la saisie"); }
    std::optional<core::CheckFailure> onControle() override;
    void onQuery() override;
    void onMenuRefresh() override;
    void onDisplayRecord(const QString& recordKey) override;
    void showTab(int tab) override;
    void focusSheetItem(const QString& key) override;
    void focusSheet() override;
    void commitPendingEdit() override;
    QList<QPair<QString, QVariant>> sheetValues() const override;
    void previewList() override;
    void printPreview() override;
    void savePreviewAsPdf() override;
    void continueQuit() override;
    void writeAlongside(qint64 enr) override;

protected:
    // The sheet's items (and any panel of the kind's own, built and wired with them).
    virtual void buildPanel(ui::Panel& panel) = 0;
    // A command of the kind's own, or one it takes over, run before the shared ones: true when
    // it was handled (a read-only user's changes are refused before).
    virtual bool ownCommand(const QString& command) {
        Q_UNUSED(command);
        return false;
    }
    // A product was just duplicated into a new one in edit.
    virtual void duplicated() {}
    // The checks of the sheet, its items' texts by key.
    virtual std::optional<core::CheckFailure> check(const QHash<QString, QString>& panel) = 0;
    // The list an item's drop-down offers: the names of the products, the account and code lists
    // by the item's key (a "_compte" of the body the customer accounts, of the product the
    // operating accounts, "_analytique" the codes).
    virtual PickList pickList(const QString& key) const;
    // Entries of a list of its own (not one of PickList); false for none.
    virtual bool fillList(ui::PanelItem& item) {
        Q_UNUSED(item);
        return false;
    }
    // The text an item shows once typed: dates in full (a text that does not read is kept for
    // the check to refuse), the rest trimmed.
    virtual QString entered(const QString& key, const QString& text) const;
    // The text an item shows for the stored value.
    virtual QString shown(const QString& key, const QVariant& value) const;
    // The value stored for an item's text.
    virtual QVariant stored(const QString& key, const QString& text) const;
    // Further reactions to an item's change.
    virtual void itemChanged(ui::PanelItem& item) { Q_UNUSED(item); }
    // Fills what the product keeps in other tables (0: empties it).
    virtual void loadAlongside(qint64 enr) { Q_UNUSED(enr); }
    // Writes what the product keeps in other tables, inside the save's transaction; a refusal
    // rolls the save back and is shown.
    virtual std::optional<QString> saveAlongside(qint64 enr) {
        Q_UNUSED(enr);
        return std::nullopt;
    }
    // Registrations of the activity that use the product.
    virtual int registrations(qint64 enr);
    // Deletes what goes with the product, inside the deletion's transaction.
    virtual void deleteAlongside(qint64 enr) { Q_UNUSED(enr); }
    // The sheet's items changed by the user: the save becomes possible.
    void changed();
    // A change outside the sheet's items (lines, other panels), whatever the tab shown.
    void markModified();
    // While a kind fills its own panels, their changes mark nothing.
    void setLoading(bool on) { loading_ += on ? 1 : -1; }
    const core::Services& services() const { return services_; }

private:
    void wirePanel();
    void load(qint64 enr);
    void remove();
    void react(ui::PanelItem& item);
    QString rowText(qint64 enr, int column) const;

    data::Connection& conn_;
    core::Services services_;
    ProductSettingsSetup setup_;
    ui::Panel panel_;
    ui::ListData rows_;
    ui::ListFormState state_;
    ui::ListFormCommands commands_;
    ProductSettingsView view_;
    PickListReader pickLists_;
    qint64 selected_ = 0;
    int tab_ = 1;
    int loading_ = 0;
    bool currentOnly_ = false;
    bool bodyShown_ = true;
    bool readOnlyUser_ = false;
    bool* quitInProgress_ = nullptr;
    int saveQuestionSeconds_ = 30;
};

}  // namespace qm::activity
