#pragma once

#include <QString>

namespace qm::data {
class Connection;
}
namespace qm::ui {
class PanelItem;
}

namespace qm::activity {

// The proposals of the member sheet's household drop-downs, read when the list opens. Each adds
// its entries after those the item already has (the sheet empties the list before calling), in
// the order the query gives them; a list with nothing to propose stays empty.

// The distinct first names already typed for spouses, sorted; no entry for a spouse without one.
void FillSpouseFirstNames(data::Connection& conn, ui::PanelItem& item);
// The spouse situations by their number, the number as each entry's key.
void FillSpouseSituations(data::Connection& conn, ui::PanelItem& item);
// The distinct first names already typed for children, sorted.
void FillChildFirstNames(data::Connection& conn, ui::PanelItem& item);
// The kinds of dependent child by their number, the number as each entry's key.
void FillDependantKinds(data::Connection& conn, ui::PanelItem& item);
// The child situations whose age range holds the child's age in whole years at the reference date
// (0 under one year, and 0 when either text is not a date); a situation without a minimum age is
// never proposed, one without a maximum has no upper bound.
void FillChildSituations(data::Connection& conn, ui::PanelItem& item, const QString& birthDate,
                         const QString& referenceDate);
// The distinct nationalities already typed for members, sorted.
void FillNationalities(data::Connection& conn, ui::PanelItem& item);

// The age FillChildSituations compares: whole years at the reference date, 0 under one year or
// when either text is not a date.
int childSituationAge(const QString& birthDate, const QString& referenceDate);

}  // namespace qm::activity
