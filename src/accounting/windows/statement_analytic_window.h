#pragma once

#include "accounting/reports/analytic_budget.h"
#include "accounting/windows/report_frame_window.h"

class QLabel;
class QRadioButton;
class QTableWidget;

namespace qm::accounting {

// frmComptaEditAnalytique (7404): the analytic budget of the year's plan on a tree grid (the
// plan's elements with the amounts of their codes rolled up, budget, gap and share consumed),
// exported to Excel from the grid's side bar, then previewed.
class AnalyticBudgetWindow : public ReportFrameWindow {
    Q_OBJECT

public:
    static constexpr int kId = 7404;

    AnalyticBudgetWindow(AccountingContext& context, core::Services services,
                         activity::WindowSession session = {}, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    QLabel* titleItem() const { return title_; }
    QRadioButton* accountChoice() const { return byAccount_; }
    QRadioButton* labelChoice() const { return byLabel_; }
    QToolButton* gridExcelButton() const { return gridExcel_; }
    const std::vector<reports::AnalyticBudgetRow>& rows() const { return rows_; }

protected:
    void addLeadingOptions() override;
    reports::NoTypePolicy noTypePolicy() const override {
        return reports::NoTypePolicy::ValidatedTicked;
    }
    bool execute() override;
    bool exportExcel() override;
    void showPreviewFromResult() override;

private:
    reports::AnalyticScope scope();
    void fillGrid();

    QTableWidget* grid_ = nullptr;
    QLabel* title_ = nullptr;
    QRadioButton* byAccount_ = nullptr;
    QRadioButton* byLabel_ = nullptr;
    QToolButton* gridExcel_ = nullptr;
    std::vector<reports::AnalyticBudgetRow> rows_;
    reports::AnalyticScope shownScope_ = reports::AnalyticScope::IncomeStatement;
};

}  // namespace qm::accounting
