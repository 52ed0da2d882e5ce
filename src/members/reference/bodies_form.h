#pragma once

#include "members/reference/lookup_table_form.h"

namespace qm::members {

// "Organisme" (ORGANISMES): the outside bodies that products and registrations name by their Enr,
// with the activities each serves and, for tourism, its licence, cancellation fees and nine
// cancellation clauses. A clause's kind decides which of its day and amount fields show. A body
// still named by a registration or a product cannot be deleted.
class BodiesForm : public LookupTableForm {
public:
    static constexpr int kNavigatorId = 5002;
    static constexpr int kClauses = 9;

    BodiesForm(data::Connection& conn, core::Services services);

    QString deleteRefusal(qint64 enr) override;

protected:
    void buildSheet(ui::Panel& sheet) override;
    std::optional<core::CheckFailure> check() override;
    void fillSheet(qint64 enr) override;
    void itemValueChanged(ui::PanelItem& item) override;
    void itemClicked(ui::PanelItem& item) override;
    bool listOpening(ui::PanelItem& item) override;
};

// The kinds a clause offers: an empty entry, "Plus de" (the first clause only), "De", "Le jour".
QStringList clauseKinds(int clause);

// Shows the day and amount fields of clause n that its kind uses, empties and hides the others,
// and unfolds the clause. Nothing for an item that is not a clause.
void applyClauseKind(ui::Panel& sheet, const ui::PanelItem& clause);

}  // namespace qm::members
