#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_SPECTACLES() {
    return TableBuilder(QStringLiteral("SPECTACLES"))
        .integer(QStringLiteral("BILLETTERIE_id"))
        .smallInt(QStringLiteral("BILLETTERIE_ligne"))
        .text(QStringLiteral("BILLETTERIE_libelle"), 60)
        .yesNo(QStringLiteral("BILLETTERIE_etoile"))
        .date(QStringLiteral("BILLETTERIE_date"))
        .text(QStringLiteral("BILLETTERIE_genre"), 30)
        .yesNo(QStringLiteral("BILLETTERIE_ce"))
        .money(QStringLiteral("BILLETTERIE_unique_ticket"))
        .money(QStringLiteral("BILLETTERIE_unique_participation"))
        .money(QStringLiteral("BILLETTERIE_adulte_ticket1"))
        .money(QStringLiteral("BILLETTERIE_adulte_participation1"))
        .money(QStringLiteral("BILLETTERIE_adulte_ticket2"))
        .money(QStringLiteral("BILLETTERIE_adulte_participation2"))
        .money(QStringLiteral("BILLETTERIE_enfant_ticket1"))
        .money(QStringLiteral("BILLETTERIE_enfant_participation1"))
        .money(QStringLiteral("BILLETTERIE_enfant_ticket2"))
        .money(QStringLiteral("BILLETTERIE_enfant_participation2"))
        .money(QStringLiteral("BILLETTERIE_abonnement1"))
        .money(QStringLiteral("BILLETTERIE_abonnement2"))
        .money(QStringLiteral("BILLETTERIE_abonnement3"))
        .money(QStringLiteral("BILLETTERIE_abonnement4"))
        .money(QStringLiteral("BILLETTERIE_abonnement5"))
        .smallInt(QStringLiteral("BILLETTERIE_place_maxi"))
        .text(QStringLiteral("BILLETTERIE_vba"), 100)
        .yesNo(QStringLiteral("BILLETTERIE_unique"))
        .index({QStringLiteral("BILLETTERIE_id")});
}

TableDef defineTable_VEHICULES() {
    return TableBuilder(QStringLiteral("VEHICULES"))
        .locked()
        .text(QStringLiteral("VEHICULE_type"), 60)
        .text(QStringLiteral("VEHICULE_description"), 60)
        .date(QStringLiteral("VEHICULE_date_debut"))
        .date(QStringLiteral("VEHICULE_date_fin"))
        .text(QStringLiteral("VEHICULE_produit_compte"), 12)
        .text(QStringLiteral("VEHICULE_produit_intitule"), 35)
        .text(QStringLiteral("VEHICULE_analytique"), 10)
        .text(QStringLiteral("VEHICULE_organisme_compte"), 12)
        .text(QStringLiteral("VEHICULE_organisme_intitule"), 35)
        .money(QStringLiteral("VEHICULE_prix"))
        .money(QStringLiteral("VEHICULE_prix_km"))
        .byte(QStringLiteral("VEHICULE_plafond_jours"))
        .integer(QStringLiteral("VEHICULE_plafond_kms"))
        .text(QStringLiteral("VEHICULE_vba"), 100)
        .money(QStringLiteral("VEHICULE_caution"))
        .stamps();
}

}  // namespace qm::data
