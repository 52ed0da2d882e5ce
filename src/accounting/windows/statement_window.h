#pragma once

#include "accounting/reports/financial_statements.h"
#include "accounting/reports/trial_balance.h"
#include "accounting/windows/report_frame_window.h"

class QLabel;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace qm::accounting {

class TrialBalanceModel;

// The statement windows: frmComptaEditBalances (7402, the trial balance on a grid, then its
// preview), frmComptaEditBilan (7405, the balance sheet on the forms 2050 and 2051 with their box
// codes, then its preview) and frmComptaEditCompteRésultat (7406, the income statement, straight
// to its preview). The printed statements list the accounts no line takes, with the checks.
class StatementWindow : public ReportFrameWindow {
    Q_OBJECT

public:
    enum class Kind { TrialBalance, BalanceSheet, IncomeStatement };
    static constexpr int kTrialBalanceId = 7402;
    static constexpr int kBalanceSheetId = 7405;
    static constexpr int kIncomeStatementId = 7406;

    StatementWindow(Kind kind, AccountingContext& context, core::Services services,
                    activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~StatementWindow() override;

    Kind kind() const { return kind_; }
    QTableView* balanceGrid() const { return grid_; }
    QTableWidget* assetsForm() const { return assets_; }
    QTableWidget* liabilitiesForm() const { return liabilities_; }
    QLabel* totalsBar() const { return totals_; }

protected:
    void addLeadingOptions() override;
    void addTrailingOptions() override;
    QString validatedCaption() const override { return QStringLiteral("Validée"); }
    reports::NoTypePolicy noTypePolicy() const override {
        return reports::NoTypePolicy::ValidatedTicked;
    }
    bool execute() override;
    bool exportExcel() override;
    void showPreviewFromResult() override;
    void clearResult() override;

private:
    reports::AccountKind balanceKind();
    bool withPrevious();
    std::vector<reports::TrialBalanceLine> readTrialBalance();
    void showForms(const reports::BalanceSheet& sheet);

    Kind kind_;
    TrialBalanceModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    reports::AccountKind shownKind_ = reports::AccountKind::General;
    QTabWidget* forms_ = nullptr;
    QTableWidget* assets_ = nullptr;
    QTableWidget* liabilities_ = nullptr;
    QLabel* totals_ = nullptr;
};

}  // namespace qm::accounting
