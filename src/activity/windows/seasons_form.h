#pragma once

#include <QWidget>
#include <memory>

#include "activity/seasons_window.h"
#include "activity/windows/seasons_forms.h"
#include "activity/windows/window_session.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/list_commands.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {
class FormFrame;
class PanelView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::activity {

class BandTitle;
class SeasonsForm;

// The window interface of a seasons window, as the dispatcher and the frame reach it.
class SeasonsSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit SeasonsSheet(SeasonsForm& form);

    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;
    void onQuery() override;

protected:
    void onModeChanged(ui::FormMode previous, ui::Origin origin) override;

private:
    SeasonsForm& form_;
};

// A seasons window (one per activity, 32 in all): the list of the activity's
// seasons over the grouped list view, and the sheet of one season with its ceilings, on the
// form frame. The controller SeasonsWindow does the work; this shell shows its list, its tab
// and its sheet, passes the user's commands, list keys and item edits to it, and sets the
// command band for its mode.
class SeasonsForm : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    SeasonsForm(ActivityContext& ctx, const SeasonsFormDef& def, WindowSession session = {},
                QWidget* parent = nullptr);
    ~SeasonsForm() override;

    const SeasonsFormDef& definition() const { return def_; }
    ui::SheetBase& sheet() { return sheet_; }
    SeasonsWindow& window() { return *window_; }
    ui::Panel& sheetPanel() { return panel_; }
    ui::FormFrame* frame() const { return frame_; }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PanelView* sheetView() const { return sheetView_; }
    BandTitle* listTitle() const { return listTitle_; }
    BandTitle* sheetTitle() const { return sheetTitle_; }

    // The window interface; also what the list's double-click and Delete key send.
    void onMenuAction(const QString& command) override;
    void onMenuRefresh();
    void onQuery();

signals:
    // A cancel asked by the application's quit was settled by the countdown: the edit is
    // dropped and the quit goes on ("ID_Quitter" to the dispatcher).
    void quitContinues();

private:
    friend class SeasonsSheet;

    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}

    void loadList();
    void showState();
    void itemChanged();
    void userTabChanged();

    ActivityContext& ctx_;
    SeasonsFormDef def_;
    WindowSession session_;
    SeasonsSheet sheet_;
    ui::Panel panel_;
    std::unique_ptr<SeasonsWindow> window_;
    bool modifiedMark_ = false;  // the band's save command is offered
    int loadingList_ = 0;

    ui::FormFrame* frame_ = nullptr;
    BandTitle* listTitle_ = nullptr;
    BandTitle* sheetTitle_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    ui::PanelView* sheetView_ = nullptr;
};

}  // namespace qm::activity
