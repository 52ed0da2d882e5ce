#pragma once

#include <QWidget>

class QToolButton;
#include <memory>

#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "members/reference/lookup_table_form.h"
#include "ui/model/frame/window_sheet.h"
#include "ui/model/list/list_commands.h"

namespace qm::activity {
class BandTitle;
}
namespace qm::ui {
class FormFrame;
class PanelView;
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::members {

class ReferenceWindow;

// The window interface of a look-up window, as the dispatcher and the frame reach it.
using ReferenceSheet = ui::WindowSheet<ReferenceWindow>;

// A look-up window of the group "Tables" (frmOrganisme, frmRéférenceIR, frmConjointSituation,
// frmEnfantSituation, frmEnfantàCharge): the list of the table's rows, the sheet of one row and,
// where the window offers one, the preview of the list, on the form frame. The form does the
// work; this shell shows its list and its sheet, passes the user's commands and keys, and sets the
// command band for its tab and its mode.
class ReferenceWindow : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    ReferenceWindow(std::unique_ptr<LookupTableForm> form, core::Services services,
                    activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~ReferenceWindow() override;

    LookupTableForm& form() { return *form_; }
    ui::SheetBase& sheet() { return sheet_; }
    ui::Panel& sheetPanel() { return form_->sheet(); }
    ui::FormFrame* frame() const { return frame_; }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PanelView* sheetView() const { return sheetView_; }
    ui::PreviewView* preview() const { return preview_; }
    activity::BandTitle* listTitle() const { return listTitle_; }
    // The list bar's close item "ID_Unload".
    QToolButton* closeButton() const { return closeButton_; }
    static constexpr int kTablesPageId = 5000;

    // The window interface; also what the list's double click and Delete key send.
    void onMenuAction(const QString& command) override;
    void onMenuRefresh();

signals:
    // A cancel asked by the application's quit was left to its countdown: the edit is dropped
    // and the quit goes on.
    void quitContinues();

private:
    friend ReferenceSheet;

    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}

    void showList();
    void showTab(int tab);
    void previewList();

    std::unique_ptr<LookupTableForm> form_;
    core::Services services_;
    activity::WindowSession session_;
    ReferenceSheet sheet_;
    int loadingList_ = 0;

    ui::FormFrame* frame_ = nullptr;
    activity::BandTitle* listTitle_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    activity::BandTitle* sheetTitle_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    ui::PanelView* sheetView_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
};

}  // namespace qm::members
