#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_RESTAURANTS() {
    return TableBuilder(QStringLiteral("RESTAURANTS"))
        .locked()
        .text(QStringLiteral("RESTAURANT_etablissement"), 60)
        .date(QStringLiteral("RESTAURANT_date_debut"))
        .date(QStringLiteral("RESTAURANT_date_fin"))
        .text(QStringLiteral("RESTAURANT_produit_compte"), 12)
        .text(QStringLiteral("RESTAURANT_produit_intitule"), 35)
        .text(QStringLiteral("RESTAURANT_analytique"), 10)
        .text(QStringLiteral("RESTAURANT_organisme_compte"), 12)
        .text(QStringLiteral("RESTAURANT_organisme_intitule"), 35)
        .money(QStringLiteral("RESTAURANT_ticket"))
        .money(QStringLiteral("RESTAURANT_participation"))
        .text(QStringLiteral("RESTAURANT_analytique2"), 10)
        .yesNo(QStringLiteral("RESTAURANT_jours_ouvrables"))
        .stamps();
}

TableDef defineTable_RESTAURANTS_pointage() {
    return TableBuilder(QStringLiteral("RESTAURANTS_pointage"))
        .integer(QStringLiteral("RESTAURANT_id"))
        .date(QStringLiteral("RESTAURANT_pointage"))
        .text(QStringLiteral("RESTAURANT_matricule"), 10)
        .memberNumber()
        .text(QStringLiteral("RESTAURANT_service"), 30)
        .index({QStringLiteral("RESTAURANT_matricule")})
        .index({QStringLiteral("RESTAURANT_id")})
        .foreignKey(QStringLiteral("RESTAURANT_matricule"), QStringLiteral("OD"),
                    QStringLiteral("OD_matricule"))
        .foreignKey(QStringLiteral("RESTAURANT_id"), QStringLiteral("RESTAURANTS"));
}

}  // namespace qm::data
