#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/check_failure.h"

namespace qm::data {
class Connection;
}
namespace qm::ui {
class Panel;
}

namespace qm::members {

// The household rows of a new reference year, copied from an earlier year's spouse (CONJOINTS)
// and child (ENFANTS) rows when a reference year is saved with " Création des Tables Ayants
// droit" ticked.
struct HouseholdRollover {
    int targetYear = 0;  // REFERENCE_annee
    int sourceYear = 0;  // annee_precedente
    QDate exitLimit;     // date_sortie: members who left on or before it are left out
    QDate minimumBirth;  // date_enfant_mini: children born before it are left out

    // From the reference-year sheet: years are the numbers their texts begin with (0 for none),
    // a limit only when its text is a date.
    static HouseholdRollover fromSheet(const ui::Panel& sheet);
};

// The first failed check of the rollover's items, with the item to focus; nothing when they
// pass. Target year required and not yet created, source year given and holding child rows, limit
// dates empty or dates. A year counts as created when it holds spouse or child rows.
std::optional<core::CheckFailure> checkHouseholdRollover(data::Connection& conn,
                                                         const ui::Panel& sheet);

// "La création des tables a déjà été effectué pour <année> !"
QString yearAlreadyCreatedText(int year);
// Whether any spouse or child row carries the year.
bool yearHoldsHouseholds(data::Connection& conn, int year);

// Copies the source year's spouse and child rows that pass the limits into the target year, by
// two insert-from-select statements with bound values, within the caller's transaction. Throws
// data::DbError when the target year was filled meanwhile (another workstation's rollover), so
// that no household is copied twice.
void copyHouseholdYear(data::Connection& conn, const HouseholdRollover& rollover);

}  // namespace qm::members
