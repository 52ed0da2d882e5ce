#pragma once

#include "members/reference/lookup_table_form.h"

namespace qm::members {

// "Enfants à charge" (ENFANTS_a_charge): the categories of dependent children that child rows
// name by code in ENFANT_a_charge. A code is required and unique, a label required; a category
// still named by child rows cannot be deleted.
class DependantKindsForm : public LookupTableForm {
public:
    static constexpr int kNavigatorId = 5007;

    DependantKindsForm(data::Connection& conn, core::Services services);

    QString deleteRefusal(qint64 enr) override;

protected:
    void buildSheet(ui::Panel& sheet) override;
    std::optional<core::CheckFailure> check() override;
};

// The checks of a code typed into a look-up sheet that keeps its codes unique: required, a value
// the column holds, used by no row other than `self` (0 for a new row). Empty when it passes.
QString uniqueCodeRefusal(data::Connection& conn, const QString& table, const QString& column,
                          const QString& typed, qint64 self);

}  // namespace qm::members
