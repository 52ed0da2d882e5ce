#pragma once

#include "data/catalogue/table_def.h"

namespace qm::data {

class Connection;

// Public holidays (`JOUR_FERIE_date`), read by the working-days count.
TableDef defineTable_JOURS_FERIES();
// Media loans as the member history reads them: one row per loan operation of an article.
TableDef defineTable_MEDIA_operations();
// Cultural-activity products, pointed to by `ACTIVITE_id`.
TableDef defineTable_CULTURES();

// Writes the French public holidays of the years fromYear to toYear, both included.
void seedPublicHolidays(Connection& conn, int fromYear, int toYear);

}  // namespace qm::data
