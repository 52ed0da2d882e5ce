#pragma once

#include <QWidget>
#include <memory>

#include "accounting/files/reference_form.h"
#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/window_sheet.h"
#include "ui/model/list/list_commands.h"

class QToolButton;
class QComboBox;
class QRadioButton;

namespace qm::ui {
class FormFrame;
class PanelView;
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::accounting {

class AccountingReferenceWindow;

using AccountingReferenceSheet = ui::WindowSheet<AccountingReferenceWindow>;

// An accounting reference window (frmComptaDossier, frmComptaJournaux, frmComptaComptesGénéraux,
// frmComptaComptesFournisseurs, frmComptaComptesClients): the list of the working exercice's
// rows (the accounts grouped by class or initial), the sheet of one row and the preview. The
// accounting files window also holds the selector of the working exercice; the others close when
// it changes.
class AccountingReferenceWindow : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    AccountingReferenceWindow(ReferenceKind kind, AccountingContext& context,
                              core::Services services, activity::WindowSession session = {},
                              QWidget* parent = nullptr);
    ~AccountingReferenceWindow() override;

    ReferenceForm& form() { return *form_; }
    ui::SheetBase& sheet() { return sheet_; }
    ui::Panel& sheetPanel() { return form_->sheet(); }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PanelView* sheetView() const { return sheetView_; }
    QComboBox* exerciceSelector() const { return selector_; }

    void onMenuAction(const QString& command) override;
    void onMenuRefresh();

signals:
    void quitContinues();

private:
    friend AccountingReferenceSheet;
    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}
    void showList();
    void showTab(int tab);
    void previewList();
    void fillSelector();

    AccountingContext& context_;
    std::unique_ptr<ReferenceForm> form_;
    core::Services services_;
    activity::WindowSession session_;
    AccountingReferenceSheet sheet_;
    int loadingList_ = 0;
    ui::FormFrame* frame_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    ui::PanelView* sheetView_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    QComboBox* selector_ = nullptr;
    QRadioButton* current_ = nullptr;
};

}  // namespace qm::accounting
