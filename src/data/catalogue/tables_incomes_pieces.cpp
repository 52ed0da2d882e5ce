#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_REVENUS() {
    return TableBuilder(QStringLiteral("REVENUS"))
        .text(QStringLiteral("REVENU_matricule"), 10)
        .memberNumber()
        .smallInt(QStringLiteral("REVENU_annee"))
        .money(QStringLiteral("REVENU_allocation_exercice_precedent"))
        .yesNo(QStringLiteral("REVENU_impot_justifie"))
        .money(QStringLiteral("REVENU_impot"))
        .money(QStringLiteral("REVENU_imposable"))
        .money(QStringLiteral("REVENU_conjoint"))
        .money(QStringLiteral("REVENU_concubin"))
        .money(QStringLiteral("REVENU_enfant1"))
        .money(QStringLiteral("REVENU_enfant2"))
        .money(QStringLiteral("REVENU_enfant3"))
        .money(QStringLiteral("REVENU_mobilier"))
        .money(QStringLiteral("REVENU_immobilier"))
        .money(QStringLiteral("REVENU_pension_alimentaire"))
        .money(QStringLiteral("REVENU_garde_enfant"))
        .money(QStringLiteral("REVENU_af"))
        .real(QStringLiteral("REVENU_parts_fiscales"))
        .byte(QStringLiteral("REVENU_enfants_mineurs"))
        .real(QStringLiteral("REVENU_enfants_majeurs"))
        .text(QStringLiteral("REVENU_tranche"), 30)
        .yesNo(QStringLiteral("REVENU_2revenus"))
        .yesNo(QStringLiteral("REVENU_cas_particulier"))
        .real(QStringLiteral("REVENU_coefficient"))
        .byte(QStringLiteral("REVENU_echelon"))
        .byte(QStringLiteral("REVENU_points"))
        .money(QStringLiteral("REVENU_fiscaux_ref"))
        .real(QStringLiteral("REVENU_personnes_foyer"))
        .yesNo(QStringLiteral("REVENU_ad_non_a_charge"))
        .money(QStringLiteral("REVENU_rci"))
        .real(QStringLiteral("REVENU_enfants_a_charge"))
        // A member's rows are read by number and year, and the member's deletion checks them.
        .index({QStringLiteral("REVENU_matricule"), QStringLiteral("REVENU_annee")})
        .foreignKey(QStringLiteral("REVENU_matricule"), QStringLiteral("OD"),
                    QStringLiteral("OD_matricule"));
}

TableDef defineTable_REFERENCES_ir() {
    return TableBuilder(QStringLiteral("REFERENCES_ir"))
        .locked()
        .date(QStringLiteral("REFERENCE_date_debut"))
        .date(QStringLiteral("REFERENCE_date_fin"))
        .smallInt(QStringLiteral("REFERENCE_annee"))
        .date(QStringLiteral("REFERENCE_IR_date_debut"))
        .date(QStringLiteral("REFERENCE_IR_date_fin"))
        .yesNo(QStringLiteral("REFERENCE_annee2"))
        .stamps();
}

TableDef defineTable_PIECES() {
    return TableBuilder(QStringLiteral("PIECES"))
        .locked()
        .smallInt(QStringLiteral("PIECE_annee"))
        .text(QStringLiteral("PIECE_type"), 5)
        .integer(QStringLiteral("PIECE_numero"))
        // One counter per year and kind; the numbering increments it in place.
        .unique({QStringLiteral("PIECE_annee"), QStringLiteral("PIECE_type")});
}

}  // namespace qm::data
