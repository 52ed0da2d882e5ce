#pragma once

#include <QWidget>

#include "activity/seasons_hub.h"
#include "activity/windows/window_session.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {
class PanelView;
}

namespace qm::activity {

class BandTitle;
class SeasonsHubForm;

// The hub page's window interface: the navigator refreshes it when it is selected.
class SeasonsHubSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit SeasonsHubSheet(SeasonsHubForm& form) : form_(form) {}
    void onMenuRefresh() override;

private:
    SeasonsHubForm& form_;
};

// `frmSaisons`, the page of navigator entry 4000: its title on the band picture and, under three
// group headings, the seasons windows of the modules the user has switched on; a click on one
// opens it through the navigator. No list, no sheet, no command.
class SeasonsHubForm : public QWidget {
    Q_OBJECT

public:
    SeasonsHubForm(core::UserSettings& settings, core::Navigator& navigator,
                   WindowSession session = {}, QWidget* parent = nullptr);
    ~SeasonsHubForm() override;

    ui::SheetBase& sheet() { return sheet_; }
    SeasonsHubPage& page() { return page_; }
    // The entries as the page shows them: headings without key, modules keyed by the navigator
    // id of the window they open.
    ui::Panel& entries() { return panel_; }
    ui::PanelView* entriesView() const { return view_; }
    BandTitle* title() const { return title_; }

    // The page's load: shows the entries of the modules switched on.
    void load();
    // Hides every standard command; the status bar's row count goes.
    void onMenuRefresh();

private:
    SeasonsHubPage page_;
    WindowSession session_;
    SeasonsHubSheet sheet_;
    ui::Panel panel_;
    BandTitle* title_;
    ui::PanelView* view_;
};

}  // namespace qm::activity
