#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_SAISONS() {
    return TableBuilder(QStringLiteral("SAISONS"))
        .locked()
        .text(QStringLiteral("SAISON_table"), 12)
        .noCase()
        .date(QStringLiteral("SAISON_date_debut"))
        .date(QStringLiteral("SAISON_date_fin"))
        .smallInt(QStringLiteral("SAISON_annee"))
        .text(QStringLiteral("SAISON_monnaie"), 1)
        .text(QStringLiteral("SAISON_saison"), 1)
        .yesNo(QStringLiteral("SAISON_participation_semaine"))
        .byte(QStringLiteral("SAISON_semaines_saison"))
        .byte(QStringLiteral("SAISON_semaines_annee"))
        .yesNo(QStringLiteral("SAISON_participation_jour"))
        .byte(QStringLiteral("SAISON_jours_saison"))
        .byte(QStringLiteral("SAISON_jours_annee"))
        .integer(QStringLiteral("SAISON_nombre_saison"))
        .integer(QStringLiteral("SAISON_nombre_saisonA"))
        .integer(QStringLiteral("SAISON_nombre_saisonE"))
        .integer(QStringLiteral("SAISON_nombre_annee"))
        .integer(QStringLiteral("SAISON_nombre_anneeA"))
        .integer(QStringLiteral("SAISON_nombre_anneeE"))
        .money(QStringLiteral("SAISON_participation_saison"))
        .money(QStringLiteral("SAISON_participation_saisonA"))
        .money(QStringLiteral("SAISON_participation_saisonE"))
        .money(QStringLiteral("SAISON_participation_annee"))
        .money(QStringLiteral("SAISON_participation_anneeA"))
        .money(QStringLiteral("SAISON_participation_anneeE"))
        .stamps();
}

}  // namespace qm::data
