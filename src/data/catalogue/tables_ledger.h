#pragma once

#include "data/catalogue/table_def.h"

namespace qm::data {

// The ledger of the Compta database: entry lines, journals, accounts with their third parties,
// cheque remittances and the pending lines of bank statements; the journals' line counters.
TableDef defineTable_ECRITURES();
TableDef defineTable_ECRITURES_lignes();
TableDef defineTable_JOURNAUX();
TableDef defineTable_COMPTES();
TableDef defineTable_TIERS();
TableDef defineTable_REMISES();
TableDef defineTable_RAPPROCHEMENTS();

}  // namespace qm::data
