#include "data/catalogue/catalogue.h"

namespace qm::data {

QList<TableDef> additionalGestionTables() { return {}; }

QList<TableDef> additionalComptaTables() { return {}; }

}  // namespace qm::data
