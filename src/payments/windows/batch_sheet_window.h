#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <memory>

#include "activity/windows/activity_windows.h"
#include "output/email_statements.h"
#include "payments/batches/batch_dialog.h"
#include "payments/batches/batch_mailer.h"
#include "payments/batches/batch_sheet.h"
#include "ui/model/frame/payment_batches.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/list_commands.h"
#include "ui/model/panel/panel.h"

class QTabWidget;

namespace qm::output {
class FileChooser;
}

namespace qm::ui {
class PanelView;
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::payments {

class BatchSheetWindow;

// The window interface of a batch sheet, as the dispatcher, the list and the batches reach it.
class BatchSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit BatchSheet(BatchSheetWindow& window) : window_(window) {}
    BatchSheetWindow& window() { return window_; }

    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;
    void onfaColSort(int column) override;

protected:
    void onModeChanged(ui::FormMode previous, ui::Origin origin) override;

private:
    BatchSheetWindow& window_;
};

// The batch sheets "Virements" (frmVirements2, navigator 103) and "Prélèvements"
// (frmPrélèvements2, 102): three side-bar strips (commands and columns; period, state and cell
// filters and the batch; modules) over the grouped list of the registrations a batch settles,
// and the preview. The batch button asks the transfer or direct-debit dialog and runs the file.
class BatchSheetWindow : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    BatchSheetWindow(BatchSheetKind kind, const activity::ActivityWindowEnvironment& env,
                     QWidget* parent = nullptr);
    ~BatchSheetWindow() override;

    const BatchSheetDef& definition() const { return def_; }
    BatchSheet& sheet() { return sheet_; }
    ui::Panel& strip(int index) { return strips_[size_t(index)]; }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PreviewView* preview() const { return preview_; }
    QTabWidget* tabs() const { return tabs_; }
    const QList<BatchColumn>& columns() const { return columns_; }
    const ui::ActivityListState& state() const { return state_; }
    ui::PaymentBatches& batches() { return batches_; }

    void onMenuAction(const QString& command) override;
    void onMenuRefresh();
    void queryList();
    void setSortColumn(int column) { sortColumn_ = column; }
    // A click on an item of a strip, as the side bar sends it.
    void itemClicked(ui::PanelItem* item);
    // The dialog of the batch shown modally; replaced by tests.
    std::function<bool(BatchDialog&)> showDialog;
    // The e-mail dialog shown modally after a committed batch; replaced by tests.
    std::function<void(output::EmailForm&)> showMailForm;
    // Where "ID_Pdf" and the mails without an e-mailing folder ask for their file.
    void setFileChooser(output::FileChooser* files) { files_ = files; }
    // The program's base name, which selects the customer editions of the mails.
    void setEdition(const QString& edition) { edition_ = edition; }
    // Draws the detail statements of the selected rows (of one member when `member` is not 0)
    // into the preview; a failed macro is said once.
    void onEdition(qint64 member = 0, const QString& date = {});
    // What the mails of the last batch did.
    const BatchStatementMailer::Report& lastMailReport() const { return mailReport_; }

private:
    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}

    void buildStrips();
    void showTab(int tab);
    BatchSheetFilters filters() const;
    QList<ui::ColumnEntry> entries() const;
    void runBatch();
    void printList();

    BatchSheetKind kind_;
    const BatchSheetDef& def_;
    activity::ActivityWindowEnvironment env_;
    BatchSheet sheet_;
    std::array<ui::Panel, 3> strips_;
    QList<BatchColumn> columns_;
    ui::ActivityListState state_;
    ui::PaymentBatches batches_;
    QVariant filterValue_;  // the cell filter's typed value
    int sortColumn_ = 0;
    bool modulesLoaded_ = false;
    QTabWidget* tabs_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    std::unique_ptr<output::FileChooser> ownFiles_;
    output::FileChooser* files_ = nullptr;
    QString edition_;
    BatchStatementMailer::Report mailReport_;
};

// The transfer or direct-debit dialog over its panel: "Valider" (Enter) closes it confirmed once
// the entry is accepted, "Abandon" (Escape) or the close box leave it unconfirmed.
class BatchDialogWindow : public QDialog {
    Q_OBJECT

public:
    BatchDialogWindow(BatchDialog& dialog, QWidget* parent = nullptr);

private:
    BatchDialog& dialog_;
    ui::PanelView* view_ = nullptr;
};

// The two batch sheets under their navigator ids.
void registerBatchWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add);

}  // namespace qm::payments
