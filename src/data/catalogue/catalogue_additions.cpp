#include "data/catalogue/catalogue.h"
#include "data/catalogue/tables_additions_rules.h"
#include "data/catalogue/tables_ledger.h"

namespace qm::data {

QList<TableDef> additionalGestionTables() {
    return {
        defineTable_JOURS_FERIES(),
        defineTable_MEDIA_operations(),
        defineTable_CULTURES(),
    };
}

QList<TableDef> additionalComptaTables() {
    return {
        defineTable_ECRITURES(),        defineTable_JOURNAUX(),
        defineTable_COMPTES(),          defineTable_TIERS(),
        defineTable_REMISES(),          defineTable_RAPPROCHEMENTS(),
        defineTable_ECRITURES_lignes(),
    };
}

}  // namespace qm::data
