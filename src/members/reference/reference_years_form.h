#pragma once

#include "members/reference/lookup_table_form.h"

namespace qm::members {

// "Référence IR" (REFERENCES_ir): which income year applies to the dates of a period, and the
// period in which that year's incomes are keyed. The start date is required and unique. Saving a
// new year with " Création des Tables Ayants droit" ticked also copies an earlier year's spouses
// and children into it, in the same transaction. A period that overlaps another is saved with a
// warning: a date of both takes the year of the period that starts last.
class ReferenceYearsForm : public LookupTableForm {
public:
    static constexpr int kNavigatorId = 5003;

    ReferenceYearsForm(data::Connection& conn, core::Services services);

    void writeAlongside(qint64 enr) override;

    // The overlap the last check found, shown once the row is saved; empty for none.
    const QString& overlapWarning() const { return overlap_; }

protected:
    void buildSheet(ui::Panel& sheet) override;
    std::optional<core::CheckFailure> check() override;
    void fillSheet(qint64 enr) override;
    void editEnded(ui::PanelItem& item) override;
    void itemClicked(ui::PanelItem& item) override;
    void saved() override;

private:
    QString overlapOf(const QDate& start, const QDate& end) const;

    QString overlap_;
};

}  // namespace qm::members
