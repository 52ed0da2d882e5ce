#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_VF_formules() {
    return TableBuilder(QStringLiteral("VF_formules"))
        .locked()
        .smallInt(QStringLiteral("FORMULE_annee"))
        .byte(QStringLiteral("FORMULE_id"))
        .text(QStringLiteral("FORMULE_libelle"), 60)
        .byte(QStringLiteral("FORMULE_grille"))
        .text(QStringLiteral("FORMULE_produit_compte"), 12)
        .text(QStringLiteral("FORMULE_produit_intitule"), 35)
        .text(QStringLiteral("FORMULE_analytique"), 10)
        .text(QStringLiteral("FORMULE_organisme_compte"), 12)
        .text(QStringLiteral("FORMULE_organisme_intitule"), 35)
        .byte(QStringLiteral("FORMULE_semaines"))
        .money(QStringLiteral("FORMULE_plafond_semaine"))
        .byte(QStringLiteral("FORMULE_jours"))
        .money(QStringLiteral("FORMULE_plafond_jour"))
        .stamps();
}

TableDef defineTable_VF_grille() {
    return TableBuilder(QStringLiteral("VF_grille"))
        .locked()
        .smallInt(QStringLiteral("GRILLE_annee"))
        .byte(QStringLiteral("GRILLE_numero"))
        .integer(QStringLiteral("GRILLE_de"))
        .integer(QStringLiteral("GRILLE_a"))
        .real(QStringLiteral("GRILLE_pourcentage"))
        .stamps();
}

TableDef defineTable_VF_grilles() {
    return TableBuilder(QStringLiteral("VF_grilles"))
        .locked()
        .smallInt(QStringLiteral("GRILLE_annee"))
        .byte(QStringLiteral("GRILLE_id"))
        .text(QStringLiteral("GRILLE_libelle"), 60)
        .stamps();
}

TableDef defineTable_VF_plafonds() {
    return TableBuilder(QStringLiteral("VF_plafonds"))
        .locked()
        .smallInt(QStringLiteral("PLAFOND_annee"))
        .yesNo(QStringLiteral("PLAFOND_conjoint"))
        .byte(QStringLiteral("PLAFOND_enfants"))
        .money(QStringLiteral("PLAFOND_semaine1"))
        .money(QStringLiteral("PLAFOND_semaine2"))
        .money(QStringLiteral("PLAFOND_semaine3"))
        .stamps();
}

}  // namespace qm::data
