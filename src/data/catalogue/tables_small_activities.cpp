#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_CD() {
    return TableBuilder(QStringLiteral("CD"))
        .locked()
        .text(QStringLiteral("CD_affectation"), 60)
        .date(QStringLiteral("CD_date_debut"))
        .date(QStringLiteral("CD_date_fin"))
        .text(QStringLiteral("CD_produit_compte"), 12)
        .text(QStringLiteral("CD_produit_intitule"), 35)
        .text(QStringLiteral("CD_analytique"), 10)
        .text(QStringLiteral("CD_organisme_compte"), 12)
        .text(QStringLiteral("CD_organisme_intitule"), 35)
        .integer(QStringLiteral("CD_stock"))
        .integer(QStringLiteral("CD_perdu"))
        .money(QStringLiteral("CD_valeur"))
        .money(QStringLiteral("CD_participation"))
        .text(QStringLiteral("CD_participation_vba"), 100)
        .text(QStringLiteral("CD_analytique2"), 10)
        .integer(QStringLiteral("CD_nombre"))
        .text(QStringLiteral("CD_plafond_vba"), 100)
        .stamps();
}

TableDef defineTable_BAFA() {
    return TableBuilder(QStringLiteral("BAFA"))
        .locked()
        .text(QStringLiteral("BAFA_etablissement"), 60)
        .date(QStringLiteral("BAFA_date_debut"))
        .date(QStringLiteral("BAFA_date_fin"))
        .text(QStringLiteral("BAFA_charge_compte"), 12)
        .text(QStringLiteral("BAFA_charge_intitule"), 35)
        .text(QStringLiteral("BAFA_analytique"), 10)
        .text(QStringLiteral("BAFA_analytique2"), 10)
        .text(QStringLiteral("BAFA_organisme_compte"), 12)
        .text(QStringLiteral("BAFA_organisme_intitule"), 35)
        .money(QStringLiteral("BAFA_plafond"))
        .real(QStringLiteral("BAFA_participation"))
        .text(QStringLiteral("BAFA_vba"), 100)
        .stamps();
}

TableDef defineTable_CAERES() {
    return TableBuilder(QStringLiteral("CAERES"))
        .locked()
        .text(QStringLiteral("CAERE_etablissement"), 60)
        .date(QStringLiteral("CAERE_date_debut"))
        .date(QStringLiteral("CAERE_date_fin"))
        .text(QStringLiteral("CAERE_charge_compte"), 12)
        .text(QStringLiteral("CAERE_charge_intitule"), 35)
        .text(QStringLiteral("CAERE_analytique"), 10)
        .text(QStringLiteral("CAERE_organisme_compte"), 12)
        .text(QStringLiteral("CAERE_organisme_intitule"), 35)
        .money(QStringLiteral("CAERE_plafond_jour"))
        .byte(QStringLiteral("CAERE_plafond_nombre"))
        .real(QStringLiteral("CAERE_participation"))
        .text(QStringLiteral("CAERE_vba"), 100)
        .text(QStringLiteral("CAERE_analytique2"), 10)
        .stamps();
}

TableDef defineTable_BRICOLAGE() {
    return TableBuilder(QStringLiteral("BRICOLAGE"))
        .locked()
        .text(QStringLiteral("BRICOLAGE_article"), 60)
        .text(QStringLiteral("BRICOLAGE_description"), 60)
        .date(QStringLiteral("BRICOLAGE_date_debut"))
        .date(QStringLiteral("BRICOLAGE_date_fin"))
        .text(QStringLiteral("BRICOLAGE_produit_compte"), 12)
        .text(QStringLiteral("BRICOLAGE_produit_intitule"), 35)
        .text(QStringLiteral("BRICOLAGE_analytique"), 10)
        .text(QStringLiteral("BRICOLAGE_organisme_compte"), 12)
        .text(QStringLiteral("BRICOLAGE_organisme_intitule"), 35)
        .money(QStringLiteral("BRICOLAGE_prix"))
        .money(QStringLiteral("BRICOLAGE_caution"))
        .smallInt(QStringLiteral("BRICOLAGE_plafond_nombre"))
        .stamps();
}

TableDef defineTable_LS() {
    return TableBuilder(QStringLiteral("LS"))
        .locked()
        .text(QStringLiteral("LS_etablissement"), 60)
        .date(QStringLiteral("LS_date_debut"))
        .date(QStringLiteral("LS_date_fin"))
        .text(QStringLiteral("LS_charge_compte"), 12)
        .text(QStringLiteral("LS_charge_intitule"), 35)
        .text(QStringLiteral("LS_analytique"), 10)
        .text(QStringLiteral("LS_organisme_compte"), 12)
        .text(QStringLiteral("LS_organisme_intitule"), 35)
        .money(QStringLiteral("LS_plafond"))
        .real(QStringLiteral("LS_participation"))
        .text(QStringLiteral("LS_vba"), 100)
        .text(QStringLiteral("LS_vba2"), 100)
        .text(QStringLiteral("LS_analytique2"), 10)
        .smallInt(QStringLiteral("LS_ir"))
        .stamps();
}

TableDef defineTable_CONCIERGERIE() {
    return TableBuilder(QStringLiteral("CONCIERGERIE"))
        .locked()
        .text(QStringLiteral("CONCIERGERIE_id"), 20)
        .date(QStringLiteral("CONCIERGERIE_date_debut"))
        .date(QStringLiteral("CONCIERGERIE_date_fin"))
        .text(QStringLiteral("CONCIERGERIE_famille"), 50)
        .text(QStringLiteral("CONCIERGERIE_libelle"), 50)
        .text(QStringLiteral("CONCIERGERIE_fournisseur"), 50)
        .money(QStringLiteral("CONCIERGERIE_prix_achat"))
        .money(QStringLiteral("CONCIERGERIE_prix_vente"))
        .text(QStringLiteral("CONCIERGERIE_analytique"), 10)
        .text(QStringLiteral("CONCIERGERIE_compte"), 12)
        .stamps();
}

TableDef defineTable_MA() {
    return TableBuilder(QStringLiteral("MA"))
        .locked()
        .text(QStringLiteral("MA_description"), 60)
        .date(QStringLiteral("MA_date_debut"))
        .date(QStringLiteral("MA_date_fin"))
        .real(QStringLiteral("MA_pourcentage"))
        .money(QStringLiteral("MA_plafond_annuel"))
        .stamps();
}

TableDef defineTable_MA2() {
    return TableBuilder(QStringLiteral("MA2"))
        .integer(QStringLiteral("MA2_id"))
        .text(QStringLiteral("MA2_description"), 60)
        .text(QStringLiteral("MA2_compte"), 12)
        .text(QStringLiteral("MA2_intitule"), 35)
        .text(QStringLiteral("MA2_analytique"), 10)
        .foreignKey(QStringLiteral("MA2_id"), QStringLiteral("MA"));
}

}  // namespace qm::data
