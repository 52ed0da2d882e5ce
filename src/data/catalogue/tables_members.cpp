#include "data/catalogue/table_definitions.h"

namespace qm::data {

// Member numbers are compared without case everywhere; OD_matricule is the key other tables use.
TableDef defineTable_OD() {
    return TableBuilder(QStringLiteral("OD"))
        .locked()
        .text(QStringLiteral("OD_matricule"), 10)
        .memberNumber()
        .text(QStringLiteral("OD_reference_interne"), 50)
        .text(QStringLiteral("OD_nom"), 30)
        .text(QStringLiteral("OD_prenoms"), 30)
        .byte(QStringLiteral("OD_genre"))
        .text(QStringLiteral("OD_agence"), 100)
        .text(QStringLiteral("OD_secteur"), 100)
        .text(QStringLiteral("OD_service"), 100)
        .text(QStringLiteral("OD_etage"), 50)
        .text(QStringLiteral("OD_categorie"), 50)
        .text(QStringLiteral("OD_restauration"), 50)
        .text(QStringLiteral("OD_photo"), 255)
        .date(QStringLiteral("OD_date_entree"))
        .date(QStringLiteral("OD_date_entree_societe"))
        .date(QStringLiteral("OD_sortie_date"))
        .text(QStringLiteral("OD_sortie_motif"), 50)
        .yesNo(QStringLiteral("OD_coursier"))
        .text(QStringLiteral("OD_type_contrat"), 50)
        .text(QStringLiteral("OD_contact_bureau"), 20)
        .text(QStringLiteral("OD_contact_portable"), 20)
        .text(QStringLiteral("OD_contact_fax"), 20)
        .text(QStringLiteral("OD_contact_email"), 100)
        .yesNo(QStringLiteral("OD_contact_liste_rouge"))
        .text(QStringLiteral("OD_contact_telephone"), 20)
        .text(QStringLiteral("OD_residence_adresse"), 255)
        .text(QStringLiteral("OD_residence_code_postal"), 5)
        .text(QStringLiteral("OD_residence_commune"), 32)
        .text(QStringLiteral("OD_residence_pays"), 30)
        .date(QStringLiteral("OD_date_naissance"))
        .date(QStringLiteral("OD_date_mariage"))
        .text(QStringLiteral("OD_nationalite"), 50)
        .text(QStringLiteral("OD_situation_famille"), 1)
        .text(QStringLiteral("OD_mutuelle_code"), 30)  // holds a MUTUELLE_etablissement
        .byte(QStringLiteral("OD_mutuelle_tarif"))
        .byte(QStringLiteral("OD_mutuelle_nombre"))
        .date(QStringLiteral("OD_mutuelle_date_affiliation"))
        .date(QStringLiteral("OD_mutuelle_date_resiliation"))
        .date(QStringLiteral("OD_mutuelle_date_derniere_cotisation"))
        .yesNo(QStringLiteral("OD_mutuelle_autorisation_prelevement"))
        .text(QStringLiteral("OD_mutuelle_numero"), 18)
        .yesNo(QStringLiteral("OD_prelevement_autorisation"))
        .text(QStringLiteral("OD_rib_ets"), 5)
        .text(QStringLiteral("OD_rib_guichet"), 5)
        .text(QStringLiteral("OD_rib_compte"), 11)
        .text(QStringLiteral("OD_rib_cle"), 2)
        .text(QStringLiteral("OD_rib_beneficiaire"), 30)
        .text(QStringLiteral("OD_rib_organisme"), 25)
        .text(QStringLiteral("OD_rib_lieu"), 25)
        .yesNo(QStringLiteral("OD_activite_exclus"))
        .date(QStringLiteral("OD_activite_exclus_date"))
        .text(QStringLiteral("OD_activite_exclus_motif"), 30)
        .yesNo(QStringLiteral("OD_publipostage_refus"))
        .text(QStringLiteral("OD_note"), 255)
        .date(QStringLiteral("OD_date_deces"))
        .date(QStringLiteral("OD_date_retraite"))
        .byte(QStringLiteral("OD_flag"))
        .yesNo(QStringLiteral("OD_exterieur"))
        .yesNo(QStringLiteral("OD_interim"))
        .date(QStringLiteral("OD_date_preretraite"))
        .yesNo(QStringLiteral("OD_enfants"))
        .text(QStringLiteral("OD_mediatheque"), 30)
        .text(QStringLiteral("OD_iban_code"), 40)
        .text(QStringLiteral("OD_iban_bic"), 20)
        .yesNo(QStringLiteral("OD_conciergerie"))
        .text(QStringLiteral("OD_patronyme"), 30)
        .text(QStringLiteral("OD_rum"), 20)
        .text(QStringLiteral("OD_contact_email2"), 100)
        .yesNo(QStringLiteral("OD_emailing_societe"))
        .yesNo(QStringLiteral("OD_emailing_inactif"))
        .text(QStringLiteral("OD_audit"), 255)
        .yesNo(QStringLiteral("OD_cdd_renouvellement"))
        .date(QStringLiteral("OD_cdd_debut"))
        .date(QStringLiteral("OD_cdd_fin"))
        .yesNo(QStringLiteral("OD_nouveau"))
        .date(QStringLiteral("OD_site_date"))
        .memo(QStringLiteral("OD_identite"))
        .yesNo(QStringLiteral("OD_rib_hors_france"))
        .yesNo(QStringLiteral("OD_rum_seqtp"))
        .yesNo(QStringLiteral("OD_cotisation_annuelle"))
        .date(QStringLiteral("OD_rum_date"))
        .unique({QStringLiteral("OD_matricule")})
        .stamps();
}

// One row per member and year; no Locked, no stamps.
TableDef defineTable_CONJOINTS() {
    return TableBuilder(QStringLiteral("CONJOINTS"))
        .text(QStringLiteral("CONJOINT_matricule"), 10)
        .memberNumber()
        .smallInt(QStringLiteral("CONJOINT_annee"))
        .byte(QStringLiteral("CONJOINT_genre"))
        .text(QStringLiteral("CONJOINT_nom"), 30)
        .text(QStringLiteral("CONJOINT_nom_patronymique"), 30)
        .text(QStringLiteral("CONJOINT_prenoms"), 30)
        .date(QStringLiteral("CONJOINT_date_naissance"))
        .text(QStringLiteral("CONJOINT_nationalite"), 50)
        .text(QStringLiteral("CONJOINT_bureau_telephone"), 20)
        .text(QStringLiteral("CONJOINT_bureau_email"), 100)  // a full e-mail address
        .text(QStringLiteral("CONJOINT_matricule2"), 10)
        .memberNumber()
        .text(QStringLiteral("CONJOINT_ce"), 30)
        .byte(QStringLiteral("CONJOINT_situation"))
        .date(QStringLiteral("CONJOINT_situation_date"))
        .text(QStringLiteral("CONJOINT_photo"), 255)
        .memo(QStringLiteral("CONJOINT_identite"))
        .date(QStringLiteral("CONJOINT_date_entree"))
        // A member's rows are read by number and year, and the member's deletion checks them.
        .index({QStringLiteral("CONJOINT_matricule"), QStringLiteral("CONJOINT_annee")})
        .foreignKey(QStringLiteral("CONJOINT_matricule"), QStringLiteral("OD"),
                    QStringLiteral("OD_matricule"));
}

TableDef defineTable_CONJOINTS_situation() {
    return TableBuilder(QStringLiteral("CONJOINTS_situation"))
        .locked()
        .byte(QStringLiteral("SITUATION_id"))
        .text(QStringLiteral("SITUATION_libelle"), 50)
        .yesNo(QStringLiteral("SITUATION_affichage"))
        .text(QStringLiteral("SITUATION_delai_carence_vba"), 100)
        .stamps();
}

// One row per child and year; no Locked, no stamps.
TableDef defineTable_ENFANTS() {
    return TableBuilder(QStringLiteral("ENFANTS"))
        .text(QStringLiteral("ENFANT_matricule"), 10)
        .memberNumber()
        .smallInt(QStringLiteral("ENFANT_annee"))
        .byte(QStringLiteral("ENFANT_genre"))
        .text(QStringLiteral("ENFANT_nom"), 30)
        .text(QStringLiteral("ENFANT_prenoms"), 30)
        .date(QStringLiteral("ENFANT_date_naissance"))
        .text(QStringLiteral("ENFANT_nationalite"), 50)
        .byte(QStringLiteral("ENFANT_a_charge"))
        .byte(QStringLiteral("ENFANT_situation"))
        .yesNo(QStringLiteral("ENFANT_non_actif"))
        .text(QStringLiteral("ENFANT_photo"), 255)
        .money(QStringLiteral("ENFANT_forfait_enfance"))
        .memo(QStringLiteral("ENFANT_identite"))
        .date(QStringLiteral("ENFANT_date_entree"))
        // A member's rows are read by number and year, and the member's deletion checks them.
        .index({QStringLiteral("ENFANT_matricule"), QStringLiteral("ENFANT_annee")})
        .foreignKey(QStringLiteral("ENFANT_matricule"), QStringLiteral("OD"),
                    QStringLiteral("OD_matricule"));
}

TableDef defineTable_ENFANTS_a_charge() {
    return TableBuilder(QStringLiteral("ENFANTS_a_charge"))
        .locked()
        .byte(QStringLiteral("A_CHARGE_id"))
        .text(QStringLiteral("A_CHARGE_libelle"), 50)
        .yesNo(QStringLiteral("A_CHARGE_activites"))
        .yesNo(QStringLiteral("A_CHARGE_deduction"))
        .yesNo(QStringLiteral("A_CHARGE_affichage"))
        .stamps();
}

TableDef defineTable_ENFANTS_situation() {
    return TableBuilder(QStringLiteral("ENFANTS_situation"))
        .locked()
        .byte(QStringLiteral("SITUATION_id"))
        .text(QStringLiteral("SITUATION_libelle"), 50)
        .byte(QStringLiteral("SITUATION_age_mini"))
        .byte(QStringLiteral("SITUATION_age_maxi"))
        .yesNo(QStringLiteral("SITUATION_activites"))
        .yesNo(QStringLiteral("SITUATION_deduction"))
        .yesNo(QStringLiteral("SITUATION_affichage"))
        .text(QStringLiteral("SITUATION_delai_carence_vba"), 100)
        .stamps();
}

}  // namespace qm::data
