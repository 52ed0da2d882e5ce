#include "data/catalogue/catalogue.h"
#include "data/catalogue/tables_additions_rules.h"

namespace qm::data {

QList<TableDef> additionalGestionTables() {
    return {
        defineTable_JOURS_FERIES(),
        defineTable_MEDIA_operations(),
        defineTable_CULTURES(),
    };
}

QList<TableDef> additionalComptaTables() {
    return {};
}

}  // namespace qm::data
