#include "data/catalogue/tables_ledger.h"

namespace qm::data {

TableDef defineTable_ECRITURES() {
    return TableBuilder(QStringLiteral("ECRITURES"), Db::Compta)
        .text(QStringLiteral("ECRITURE_exercice"), 10)
        .notNull()
        .text(QStringLiteral("ECRITURE_journal"), 4)
        .notNull()
        .date(QStringLiteral("ECRITURE_date"))
        .notNull()
        .integer(QStringLiteral("ECRITURE_ligne"))
        .text(QStringLiteral("ECRITURE_compte"), 12)
        .notNull()
        .money(QStringLiteral("ECRITURE_montant"))
        .text(QStringLiteral("ECRITURE_piece"), 30)
        .text(QStringLiteral("ECRITURE_libelle"), 100)
        .text(QStringLiteral("ECRITURE_analytique"), 10)
        .text(QStringLiteral("ECRITURE_lettrage"), 10)
        .date(QStringLiteral("ECRITURE_echeance"))
        .text(QStringLiteral("ECRITURE_pointage"), 12)
        .text(QStringLiteral("ECRITURE_type"), 1)
        .date(QStringLiteral("ECRITURE_rapprochement"))
        .yesNo(QStringLiteral("ECRITURE_extourne"))
        // The entry a line belongs to: the Enr of the entry's first line, on every line of it.
        .integer(QStringLiteral("ECRITURE_cle"))
        // The entry's number in its year, continuous, given when the entry is validated.
        .integer(QStringLiteral("ECRITURE_numero"))
        .date(QStringLiteral("ECRITURE_validation"))
        .date(QStringLiteral("ECRITURE_lettrage_date"))
        // Journals by month (numbering, journal entry, printing) and accounts by date (ledgers).
        // The line number completes the journal's index, so that the highest number of a month
        // is read from the index alone.
        .index({QStringLiteral("ECRITURE_exercice"), QStringLiteral("ECRITURE_journal"),
                QStringLiteral("ECRITURE_date"), QStringLiteral("ECRITURE_ligne")})
        .index({QStringLiteral("ECRITURE_exercice"), QStringLiteral("ECRITURE_compte"),
                QStringLiteral("ECRITURE_date")})
        .index({QStringLiteral("ECRITURE_cle")});
}

// The line numbering of each journal in each month of a year: the last number given. Every
// writer of ECRITURES raises it inside its transaction, so that the row's lock orders the writers
// of one month and the next number is read without going through the month's lines.
TableDef defineTable_ECRITURES_lignes() {
    return TableBuilder(QStringLiteral("ECRITURES_lignes"), Db::Compta)
        .text(QStringLiteral("LIGNE_exercice"), 10)
        .notNull()
        .text(QStringLiteral("LIGNE_journal"), 4)
        .notNull()
        .integer(QStringLiteral("LIGNE_mois"))  // yyyymm
        .notNull()
        .integer(QStringLiteral("LIGNE_derniere"))
        .notNull()
        .unique({QStringLiteral("LIGNE_exercice"), QStringLiteral("LIGNE_journal"),
                 QStringLiteral("LIGNE_mois")});
}

TableDef defineTable_JOURNAUX() {
    return TableBuilder(QStringLiteral("JOURNAUX"), Db::Compta)
        .locked()
        .text(QStringLiteral("JOURNAUX_exercice"), 10)
        .notNull()
        .text(QStringLiteral("JOURNAUX_id"), 4)
        .notNull()
        .text(QStringLiteral("JOURNAUX_libelle"), 40)
        .text(QStringLiteral("JOURNAUX_type"), 10)
        .yesNo(QStringLiteral("JOURNAUX_gestion"))
        .unique({QStringLiteral("JOURNAUX_exercice"), QStringLiteral("JOURNAUX_id")})
        .stamps();
}

TableDef defineTable_COMPTES() {
    return TableBuilder(QStringLiteral("COMPTES"), Db::Compta)
        .locked()
        .text(QStringLiteral("COMPTE_exercice"), 10)
        .notNull()
        .text(QStringLiteral("COMPTE_id"), 12)
        .notNull()
        .text(QStringLiteral("COMPTE_intitule"), 35)
        .text(QStringLiteral("COMPTE_sens"), 1)
        .yesNo(QStringLiteral("COMPTE_lettrable"))
        .text(QStringLiteral("COMPTE_lettre"), 10)
        .yesNo(QStringLiteral("COMPTE_analytique"))
        .text(QStringLiteral("COMPTE_analytique2"), 10)
        .yesNo(QStringLiteral("COMPTE_fournisseur"))
        .yesNo(QStringLiteral("COMPTE_client"))
        .yesNo(QStringLiteral("COMPTE_banque_defaut"))
        .text(QStringLiteral("COMPTE_banque_journal"), 4)
        .text(QStringLiteral("COMPTE_banque_nom"), 50)
        .text(QStringLiteral("COMPTE_banque_contact"), 50)
        .memo(QStringLiteral("COMPTE_banque_adresse"))
        .text(QStringLiteral("COMPTE_banque_code_postal"), 10)
        .text(QStringLiteral("COMPTE_banque_commune"), 50)
        .text(QStringLiteral("COMPTE_banque_rib"), 50)
        .dateTime(QStringLiteral("COMPTE_date_creation"))
        .yesNo(QStringLiteral("COMPTE_rapprochement"))
        .text(QStringLiteral("COMPTE_rapprochement_journal"), 4)
        .unique({QStringLiteral("COMPTE_exercice"), QStringLiteral("COMPTE_id")})
        .stamps();
}

TableDef defineTable_TIERS() {
    return TableBuilder(QStringLiteral("TIERS"), Db::Compta)
        .integer(QStringLiteral("TIERS_id"))  // the Enr of the account's COMPTES row
        .text(QStringLiteral("TIERS_nom"), 50)
        .memo(QStringLiteral("TIERS_adresse"))
        .text(QStringLiteral("TIERS_code_postal"), 10)
        .text(QStringLiteral("TIERS_commune"), 50)
        .text(QStringLiteral("TIERS_pays"), 50)
        .text(QStringLiteral("TIERS_telephone"), 30)
        .text(QStringLiteral("TIERS_fax"), 30)
        .text(QStringLiteral("TIERS_e_mail"), 100)
        .text(QStringLiteral("TIERS_site_internet"), 100)
        .text(QStringLiteral("TIERS_contact"), 50)
        .text(QStringLiteral("TIERS_contact2"), 50)
        .unique({QStringLiteral("TIERS_id")});
}

TableDef defineTable_REMISES() {
    return TableBuilder(QStringLiteral("REMISES"), Db::Compta)
        .integer(QStringLiteral("REMISE_id"))  // the Enr of the cheque line
        .date(QStringLiteral("REMISE_date"))
        .integer(QStringLiteral("REMISE_numero"))
        .text(QStringLiteral("REMISE_banque"), 12)
        .text(QStringLiteral("REMISE_libelle"), 50)
        .yesNo(QStringLiteral("REMISE_validation"))
        .integer(QStringLiteral("REMISE_ecriture1"))
        .integer(QStringLiteral("REMISE_ecriture2"))
        .unique({QStringLiteral("REMISE_id")});
}

TableDef defineTable_RAPPROCHEMENTS() {
    return TableBuilder(QStringLiteral("RAPPROCHEMENTS"), Db::Compta)
        .text(QStringLiteral("RAPPROCHEMENT_exercice"), 10)
        .text(QStringLiteral("RAPPROCHEMENT_compte"), 12)
        .smallInt(QStringLiteral("RAPPROCHEMENT_ligne"))
        .date(QStringLiteral("RAPPROCHEMENT_date"))
        .text(QStringLiteral("RAPPROCHEMENT_libelle"), 100)
        .money(QStringLiteral("RAPPROCHEMENT_montant"))
        .index({QStringLiteral("RAPPROCHEMENT_exercice"), QStringLiteral("RAPPROCHEMENT_compte")});
}

}  // namespace qm::data
