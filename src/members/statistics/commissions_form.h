#pragma once

#include "members/reference/lookup_table_form.h"

namespace qm::members::statistics {

// "Commissions" (COMMISSIONS): the commissions and, for each, the lines that say which activity
// module and which analytic codes it counts. A row whose numbers are not whole numbers, or that
// repeats a commission's rank, or whose texts do not fit, is refused; a module the statistics do
// not read is saved with a notice.
class CommissionsForm : public LookupTableForm {
public:
    static constexpr int kNavigatorId = 5001;

    CommissionsForm(data::Connection& conn, core::Services services);

protected:
    void buildSheet(ui::Panel& sheet) override;
    std::optional<core::CheckFailure> check() override;
    bool listOpening(ui::PanelItem& item) override;
};

}  // namespace qm::members::statistics
