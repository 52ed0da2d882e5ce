#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_DOSSIERS() {
    return TableBuilder(QStringLiteral("DOSSIERS"), Db::Compta)
        .locked()
        .date(QStringLiteral("DOSSIER_date_debut"))
        .date(QStringLiteral("DOSSIER_date_fin"))
        .text(QStringLiteral("DOSSIER_exercice"), 10)
        .notNull()
        .smallInt(QStringLiteral("DOSSIER_chevauchement"))
        .text(QStringLiteral("DOSSIER_nom_CE"), 30)
        .text(QStringLiteral("DOSSIER_adresse"), 50)
        .text(QStringLiteral("DOSSIER_code_postal"), 5)
        .text(QStringLiteral("DOSSIER_commune"), 30)
        .text(QStringLiteral("DOSSIER_siret"), 14)
        .text(QStringLiteral("DOSSIER_ape"), 4)
        .byte(QStringLiteral("DOSSIER_longueur_comptes"))
        .byte(QStringLiteral("DOSSIER_longueur_fournisseurs"))
        .byte(QStringLiteral("DOSSIER_longueur_clients"))
        .smallInt(QStringLiteral("DOSSIER_racine_immobilisations"))
        .smallInt(QStringLiteral("DOSSIER_racine_fournisseurs"))
        .smallInt(QStringLiteral("DOSSIER_racine_clients"))
        .text(QStringLiteral("DOSSIER_exercice_precedent"), 10)
        .byte(QStringLiteral("DOSSIER_transfert"))
        .byte(QStringLiteral("DOSSIER_cloture"))
        // The budget per member of the year ("Budget par Adhérent").
        .money(QStringLiteral("DOSSIER_plafond"))
        // The last entry number given in the year (ECRITURE_numero), raised by each validation.
        .integer(QStringLiteral("DOSSIER_numero_ecriture"))
        // Enr numbers the rows; the year code is what must stay unique.
        .unique({QStringLiteral("DOSSIER_exercice")})
        .stamps();
}

}  // namespace qm::data
