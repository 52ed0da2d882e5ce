#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_VOYAGES() {
    return TableBuilder(QStringLiteral("VOYAGES"))
        .locked()
        .text(QStringLiteral("VOYAGE_lieu"), 60)
        .date(QStringLiteral("VOYAGE_date_debut"))
        .date(QStringLiteral("VOYAGE_date_fin"))
        .text(QStringLiteral("VOYAGE_produit_compte"), 12)
        .text(QStringLiteral("VOYAGE_produit_intitule"), 35)
        .text(QStringLiteral("VOYAGE_analytique"), 10)
        .text(QStringLiteral("VOYAGE_organisme_compte"), 12)
        .text(QStringLiteral("VOYAGE_organisme_intitule"), 35)
        .integer(QStringLiteral("VOYAGE_organisme"))
        .real(QStringLiteral("VOYAGE_semaines"))
        .real(QStringLiteral("VOYAGE_jours"))
        .byte(QStringLiteral("VOYAGE_tarification"))
        .byte(QStringLiteral("VOYAGE_age_adulte"))
        .money(QStringLiteral("VOYAGE_enfant"))
        .money(QStringLiteral("VOYAGE_adulte"))
        .money(QStringLiteral("VOYAGE_invite"))
        .text(QStringLiteral("VOYAGE_analytique2"), 10)
        .text(QStringLiteral("VOYAGE_option1"), 50)
        .money(QStringLiteral("VOYAGE_option_cout1"))
        .money(QStringLiteral("VOYAGE_option_participation_ce1"))
        .text(QStringLiteral("VOYAGE_option2"), 50)
        .money(QStringLiteral("VOYAGE_option_cout2"))
        .money(QStringLiteral("VOYAGE_option_participation_ce2"))
        .text(QStringLiteral("VOYAGE_option3"), 50)
        .money(QStringLiteral("VOYAGE_option_cout3"))
        .money(QStringLiteral("VOYAGE_option_participation_ce3"))
        .text(QStringLiteral("VOYAGE_vba"), 100)
        .text(QStringLiteral("VOYAGE_vba2"), 100)
        .smallInt(QStringLiteral("VOYAGE_ir"))
        .yesNo(QStringLiteral("VOYAGE_option_participation1"))
        .yesNo(QStringLiteral("VOYAGE_option_participation2"))
        .yesNo(QStringLiteral("VOYAGE_option_participation3"))
        .text(QStringLiteral("VOYAGE_plafond_vba"), 100)
        .yesNo(QStringLiteral("VOYAGE_plafond_vba2"))
        .text(QStringLiteral("VOYAGE_critere"), 50)
        .text(QStringLiteral("VOYAGE_critere_vba"), 100)
        .text(QStringLiteral("VOYAGE_option_participation_vba1"), 100)
        .text(QStringLiteral("VOYAGE_option_participation_vba2"), 100)
        .text(QStringLiteral("VOYAGE_option_participation_vba3"), 100)
        .text(QStringLiteral("VOYAGE_option4"), 50)
        .yesNo(QStringLiteral("VOYAGE_option_participation4"))
        .money(QStringLiteral("VOYAGE_option_cout4"))
        .money(QStringLiteral("VOYAGE_option_participation_ce4"))
        .text(QStringLiteral("VOYAGE_option_participation_vba4"), 100)
        .text(QStringLiteral("VOYAGE_option5"), 50)
        .yesNo(QStringLiteral("VOYAGE_option_participation5"))
        .money(QStringLiteral("VOYAGE_option_cout5"))
        .money(QStringLiteral("VOYAGE_option_participation_ce5"))
        .text(QStringLiteral("VOYAGE_option_participation_vba5"), 100)
        .text(QStringLiteral("VOYAGE_option6"), 50)
        .yesNo(QStringLiteral("VOYAGE_option_participation6"))
        .money(QStringLiteral("VOYAGE_option_cout6"))
        .money(QStringLiteral("VOYAGE_option_participation_ce6"))
        .text(QStringLiteral("VOYAGE_option_participation_vba6"), 100)
        .text(QStringLiteral("VOYAGE_option7"), 50)
        .yesNo(QStringLiteral("VOYAGE_option_participation7"))
        .money(QStringLiteral("VOYAGE_option_cout7"))
        .money(QStringLiteral("VOYAGE_option_participation_ce7"))
        .text(QStringLiteral("VOYAGE_option_participation_vba7"), 100)
        .text(QStringLiteral("VOYAGE_description"), 255)
        .stamps();
}

TableDef defineTable_VOYAGES_tarif() {
    return TableBuilder(QStringLiteral("VOYAGES_tarif"))
        .locked()
        .integer(QStringLiteral("VOYAGE_id"))
        .text(QStringLiteral("VOYAGE_type"), 2)
        .integer(QStringLiteral("VOYAGE_de"))
        .integer(QStringLiteral("VOYAGE_a"))
        .money(QStringLiteral("VOYAGE_enfant_participation"))
        .money(QStringLiteral("VOYAGE_adulte_participation"))
        .money(QStringLiteral("VOYAGE_activite"))
        .text(QStringLiteral("VOYAGE_participation"), 100)
        .money(QStringLiteral("VOYAGE_invite_participation"))
        .index({QStringLiteral("VOYAGE_id")})
        .foreignKey(QStringLiteral("VOYAGE_id"), QStringLiteral("VOYAGES"));
}

TableDef defineTable_VOYAGES_tarif2() {
    return TableBuilder(QStringLiteral("VOYAGES_tarif2"))
        .integer(QStringLiteral("VOYAGE_id"))
        .integer(QStringLiteral("VOYAGE_de"))
        .integer(QStringLiteral("VOYAGE_a"))
        .money(QStringLiteral("VOYAGE_activite"))
        .text(QStringLiteral("VOYAGE_participation"), 100)
        // VOYAGE_id holds the parent VOYAGES_tarif line. No foreign key: a trip's tariff lines are
        // rewritten on save while the lines below them remain.
        .index({QStringLiteral("VOYAGE_id")});
}

}  // namespace qm::data
