#pragma once

#include <QWidget>
#include <functional>

#include "members/history/history_grid.h"
#include "members/windows/member_windows.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/list_commands.h"
#include "ui/model/panel/panel.h"

class QLabel;
class QTabWidget;

namespace qm::output {
struct Document;
}
namespace qm::ui {
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::members {

class HistoryWindow;

class HistorySheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit HistorySheet(HistoryWindow& window) : window_(window) {}
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;

protected:
    void onModeChanged(ui::FormMode previous, ui::Origin origin) override;

private:
    HistoryWindow& window_;
};

// The members' view "Historique" (`frmHistorique`, "Historique des activités"): one member's
// registrations of a period with their balances and, where the organisation grants one, the
// leisure allowance; its statement in the preview, printed, saved or mailed to the member. The
// member is the register's current row when the grid is filled; the statement and the mail are
// for that member, whatever the register shows since.
class HistoryWindow : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    // Answers the member of the register's current row.
    using CurrentMember = std::function<history::HistoryMember()>;

    HistoryWindow(const MemberWindowEnvironment& env, CurrentMember currentMember,
                  QWidget* parent = nullptr);
    ~HistoryWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    ui::Panel& topBar() { return top_; }
    ui::Panel& criteriaBar() { return criteria_; }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PreviewView* preview() const { return preview_; }
    QTabWidget* tabs() const { return tabs_; }
    QLabel* memberLabel() const { return memberLabel_; }
    const history::HistoryResult& shown() const { return result_; }

    void onMenuAction(const QString& command) override;
    void onMenuRefresh();
    void queryHistory();
    // The e-mail of the statement ("Courriel").
    void mailStatement();

private:
    friend class HistorySheet;
    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}

    void buildBars();
    void barClicked(ui::PanelItem* item);
    void showTab(int tab);
    output::Document statement() const;

    MemberWindowEnvironment env_;
    CurrentMember currentMember_;
    HistorySheet sheet_;
    ui::Panel top_, criteria_;
    bool loading_ = false;
    bool allowanceMode_ = false;
    QString procedures_[3];
    history::HistoryResult result_;
    QTabWidget* tabs_ = nullptr;
    QLabel* memberLabel_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
};

}  // namespace qm::members
