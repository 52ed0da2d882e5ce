#pragma once

#include <QWidget>
#include <memory>

#include "members/windows/member_windows.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/list_commands.h"
#include "ui/model/panel/panel.h"

class QTabWidget;

namespace qm::ui {
class PreviewView;
class VsFlexGroup;
}  // namespace qm::ui

namespace qm::members {

class StatisticsChartView;
class StatisticsWindow;

class StatisticsSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit StatisticsSheet(StatisticsWindow& window) : window_(window) {}
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;

protected:
    void onModeChanged(ui::FormMode previous, ui::Origin origin) override;

private:
    StatisticsWindow& window_;
};

// The statistics window `frmStatistiques` ("Statistiques"): the period's registrations of the
// ticked commissions, grouped by commission and activity with their subtotals; its preview (the
// list, or the chart as a picture) and its chart.
class StatisticsWindow : public QWidget, private ui::ListHost {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 3000;

    explicit StatisticsWindow(const MemberWindowEnvironment& env, QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    ui::Panel& mainBar() { return bars_[0]; }
    ui::Panel& commissionBar() { return bars_[1]; }
    ui::Panel& filterBar() { return bars_[2]; }
    ui::Panel& chartBar() { return bars_[3]; }
    ui::VsFlexGroup* list() const { return list_; }
    ui::PreviewView* preview() const { return preview_; }
    StatisticsChartView* chart() const { return chart_; }
    QTabWidget* tabs() const { return tabs_; }

    void onMenuAction(const QString& command) override;
    void onMenuRefresh();
    // Fills the list from the statistics query.
    void queryStatistics();
    // Draws the chart from the list; false when the list has no first-level group.
    bool drawChart();

private:
    friend class StatisticsSheet;
    void completePick(const ui::AskingSheet&, const ui::PickedRow&) override {}

    void buildBars();
    void barClicked(ui::PanelItem* item);
    void chartBarChanged(ui::PanelItem* item);
    void showTab(int tab);
    void previewDocument();
    bool chartShown() const;
    QStringList distinctValues(const QString& column) const;

    MemberWindowEnvironment env_;
    StatisticsSheet sheet_;
    ui::Panel bars_[4];
    QString numberCaption_, agencyCaption_;
    bool loading_ = false;
    bool previewFromChart_ = false;
    QTabWidget* tabs_ = nullptr;
    ui::VsFlexGroup* list_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    StatisticsChartView* chart_ = nullptr;
};

}  // namespace qm::members
