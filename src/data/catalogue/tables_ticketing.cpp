#include "data/catalogue/table_definitions.h"

namespace qm::data {

TableDef defineTable_BILLETTERIES() {
    return TableBuilder(QStringLiteral("BILLETTERIES"))
        .locked()
        .text(QStringLiteral("BILLETTERIE_etablissement"), 60)
        .date(QStringLiteral("BILLETTERIE_date_debut"))
        .date(QStringLiteral("BILLETTERIE_date_fin"))
        .text(QStringLiteral("BILLETTERIE_produit_compte"), 12)
        .text(QStringLiteral("BILLETTERIE_produit_intitule"), 35)
        .text(QStringLiteral("BILLETTERIE_analytique"), 10)
        .text(QStringLiteral("BILLETTERIE_organisme_compte"), 12)
        .text(QStringLiteral("BILLETTERIE_organisme_intitule"), 35)
        .text(QStringLiteral("BILLETTERIE_analytique2"), 10)
        .text(QStringLiteral("BILLETTERIE_vba"), 100)
        .stamps();
}

TableDef defineTable_BILLETTERIES_tickets() {
    TableBuilder b(QStringLiteral("BILLETTERIES_tickets"));
    b.locked()
        .text(QStringLiteral("BILLETTERIE_etablissement"), 60)
        .date(QStringLiteral("BILLETTERIE_date_debut"))
        .date(QStringLiteral("BILLETTERIE_date_fin"))
        .text(QStringLiteral("BILLETTERIE_produit_compte"), 12)
        .text(QStringLiteral("BILLETTERIE_produit_intitule"), 35)
        .text(QStringLiteral("BILLETTERIE_analytique"), 10)
        .text(QStringLiteral("BILLETTERIE_organisme_compte"), 12)
        .text(QStringLiteral("BILLETTERIE_organisme_intitule"), 35);

    // Ten ticket kinds, each a group of ten columns numbered after the kind.
    for (int n = 1; n <= 10; ++n) {
        const QString k = QString::number(n);
        b.text(QStringLiteral("BILLETTERIE_libelle") + k, 50)
            .yesNo(QStringLiteral("BILLETTERIE_enfant") + k)
            .yesNo(QStringLiteral("BILLETTERIE_3choix") + k)
            .yesNo(QStringLiteral("BILLETTERIE_4choix") + k)
            .integer(QStringLiteral("BILLETTERIE_stock") + k)
            .integer(QStringLiteral("BILLETTERIE_perdu") + k)
            .text(QStringLiteral("BILLETTERIE_motif") + k, 50)
            .money(QStringLiteral("BILLETTERIE_carte") + k)
            .money(QStringLiteral("BILLETTERIE_participation") + k)
            .text(QStringLiteral("BILLETTERIE_participation_vba") + k, 100);
    }

    b.text(QStringLiteral("BILLETTERIE_analytique2"), 10)
        .text(QStringLiteral("BILLETTERIE_plafond_vba"), 100)
        .smallInt(QStringLiteral("BILLETTERIE_plafond_nombre"))
        .smallInt(QStringLiteral("BILLETTERIE_controle_nombre"))
        .yesNo(QStringLiteral("BILLETTERIE_controle_invite"))
        .text(QStringLiteral("BILLETTERIE_controle_periodicite"), 2)
        .text(QStringLiteral("BILLETTERIE_controle_etablissement"), 60)
        .text(QStringLiteral("BILLETTERIE_controle_vba"), 100)
        .text(QStringLiteral("BILLETTERIE_participation_vba"), 100)
        .money(QStringLiteral("BILLETTERIE_plafond_montant"))
        .text(QStringLiteral("BILLETTERIE_plafond_vba2"), 100)
        .smallInt(QStringLiteral("BILLETTERIE_nombre_ticket"));

    // Five purchases for each of the first three kinds; the kind takes two digits ("011").
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 5; ++j) {
            const QString suffix = QStringLiteral("%1%2").arg(i, 2, 10, QLatin1Char('0')).arg(j);
            b.date(QStringLiteral("BILLETTERIE_achat_date") + suffix)
                .smallInt(QStringLiteral("BILLETTERIE_achat_nombre") + suffix);
        }
    }

    b.yesNo(QStringLiteral("BILLETTERIE_imputation_automatique"))
        .text(QStringLiteral("BILLETTERIE_requete_vba"), 100)
        .yesNo(QStringLiteral("BILLETTERIE_sans_stock"))
        .stamps();
    return b.build();
}

}  // namespace qm::data
