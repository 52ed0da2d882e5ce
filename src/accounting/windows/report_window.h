#pragma once

#include "accounting/reports/general_ledger.h"
#include "accounting/windows/report_frame_window.h"
#include "activity/windows/activity_windows.h"

namespace qm::accounting {

// frmComptaEditJournaux (7401) and frmComptaEditLivres (7403): the journals month by month and
// the general, supplier or customer ledger, printed to the preview or exported to Excel.
class ReportWindow : public ReportFrameWindow {
    Q_OBJECT

public:
    enum class Kind { Journals, GeneralLedger };
    static constexpr int kJournalsId = 7401;
    static constexpr int kLedgerId = 7403;

    ReportWindow(Kind kind, AccountingContext& context, core::Services services,
                 activity::WindowSession session = {}, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }

protected:
    void addLeadingOptions() override;
    void addRangeOptions() override;
    void addTrailingOptions() override;
    reports::NoTypePolicy noTypePolicy() const override {
        return reports::NoTypePolicy::BothTicked;
    }
    bool execute() override;
    bool exportExcel() override;

private:
    QString first() const;
    QString last() const;
    reports::AccountKind accountKind() const;
    void fillList(ui::PanelItem* item);
    reports::GeneralLedgerRequest ledgerRequest(const reports::NormalisedOptions& n, bool toc);

    Kind kind_;
};

}  // namespace qm::accounting

namespace qm::accounting {

// The report and statement windows by navigator id: journals, general ledger, trial balance,
// balance sheet and income statement.
void registerReportWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add);

}  // namespace qm::accounting
