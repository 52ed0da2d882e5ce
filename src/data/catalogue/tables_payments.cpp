#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_MODES_reglement() {
    return TableBuilder(QStringLiteral("MODES_reglement"))
        .locked()
        .text(QStringLiteral("MODE_id"), 5)
        .text(QStringLiteral("MODE_libelle"), 30)
        .text(QStringLiteral("MODE_compte1"), 12)
        .text(QStringLiteral("MODE_intitule1"), 35)
        .text(QStringLiteral("MODE_journal1"), 4)
        .text(QStringLiteral("MODE_compte2"), 12)
        .text(QStringLiteral("MODE_intitule2"), 35)
        .text(QStringLiteral("MODE_journal2"), 4)
        .yesNo(QStringLiteral("MODE_virement"))
        .text(QStringLiteral("MODE_virement_fichier"), 250)
        .text(QStringLiteral("MODE_virement_nom"), 24)
        .text(QStringLiteral("MODE_virement_emetteur"), 6)
        .text(QStringLiteral("MODE_virement_banque"), 5)
        .text(QStringLiteral("MODE_virement_guichet"), 5)
        .text(QStringLiteral("MODE_virement_compte"), 11)
        .text(QStringLiteral("MODE_virement_cle"), 2)
        .text(QStringLiteral("MODE_virement_iban"), 40)
        .text(QStringLiteral("MODE_virement_bic"), 20)
        .text(QStringLiteral("MODE_ics"), 13)
        .integer(QStringLiteral("MODE_mandat"))
        .stamps();
}

// One row per till line; no Locked, no stamps.
TableDef defineTable_CAISSES() {
    return TableBuilder(QStringLiteral("CAISSES"))
        .text(QStringLiteral("CAISSE_table"), 30)
        .noCase()
        .integer(QStringLiteral("CAISSE_enr"))
        .text(QStringLiteral("CAISSE_monnaie"), 1)
        .date(QStringLiteral("CAISSE_date"))
        .text(QStringLiteral("CAISSE_mode"), 5)
        .text(QStringLiteral("CAISSE_poste"), 50)
        .text(QStringLiteral("CAISSE_operation"), 250)
        .text(QStringLiteral("CAISSE_libelle"), 250)
        .money(QStringLiteral("CAISSE_montant"))
        .yesNo(QStringLiteral("CAISSE_validation"))
        .text(QStringLiteral("CAISSE_piece"), 20)
        // Every till line carries the member's number: the till window joins and sorts on it.
        .text(QStringLiteral("CAISSE_matricule"), 15)
        .memberNumber();
}

// The cheque numbering of one bank per row; Locked but no stamps.
TableDef defineTable_LC_numeros() {
    return TableBuilder(QStringLiteral("LC_numeros"))
        .locked()
        .text(QStringLiteral("LC_banque"), 50)
        .text(QStringLiteral("LC_mode"), 5)
        .text(QStringLiteral("LC_numero"), 7)
        .date(QStringLiteral("LC_date"))
        .yesNo(QStringLiteral("LC_defaut"));
}

TableDef defineTable_COMMISSIONS() {
    return TableBuilder(QStringLiteral("COMMISSIONS"))
        .locked()
        .integer(QStringLiteral("COMMISSION_id"))
        .integer(QStringLiteral("COMMISSION_rang"))
        .text(QStringLiteral("COMMISSION_libelle"), 50)
        .text(QStringLiteral("COMMISSION_activite"), 30)
        .text(QStringLiteral("COMMISSION_analytique"), 255)
        .stamps();
}

TableDef defineTable_ARTICLES() {
    return TableBuilder(QStringLiteral("ARTICLES"))
        .locked()
        .text(QStringLiteral("ARTICLE_id"), 20)
        .text(QStringLiteral("ARTICLE_famille"), 50)
        .text(QStringLiteral("ARTICLE_libelle"), 50)
        .text(QStringLiteral("ARTICLE_fournisseur"), 50)
        .money(QStringLiteral("ARTICLE_prix_achat"))
        .money(QStringLiteral("ARTICLE_prix_vente"))
        .text(QStringLiteral("ARTICLE_analytique"), 10)
        .text(QStringLiteral("ARTICLE_compte"), 12)
        .real(QStringLiteral("ARTICLE_stock"))
        .date(QStringLiteral("ARTICLE_date_fin"))
        .unique({QStringLiteral("ARTICLE_id")})
        .stamps();
}

}  // namespace qm::data
