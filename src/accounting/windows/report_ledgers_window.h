#pragma once

#include "accounting/windows/report_frame_window.h"

namespace qm::accounting {

// frmComptaEditNonLettrées (7407, the lines waiting to be lettered), frmComptaEditLivreAnalytique
// (7408, the analytic ledger) and frmGrandLivreOD (101, the members' ledger over the history of
// their registrations): printed to the preview.
class LedgerReportWindow : public ReportFrameWindow {
    Q_OBJECT

public:
    enum class Kind { Unlettered, AnalyticLedger, MembersLedger };
    static constexpr int kUnletteredId = 7407;
    static constexpr int kAnalyticLedgerId = 7408;
    static constexpr int kMembersLedgerId = 101;

    LedgerReportWindow(Kind kind, AccountingContext& context, core::Services services,
                       activity::WindowSession session = {}, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }

protected:
    void addLeadingOptions() override;
    void addRangeOptions() override;
    void addTrailingOptions() override;
    bool hasEntryTypes() const override { return kind_ != Kind::MembersLedger; }
    reports::NoTypePolicy noTypePolicy() const override {
        return reports::NoTypePolicy::BothTicked;
    }
    bool execute() override;

private:
    QString text(const char* key);
    reports::AccountKind accountKind();
    void fillList(ui::PanelItem* item);
    bool executeMembersLedger();

    Kind kind_;
};

}  // namespace qm::accounting
