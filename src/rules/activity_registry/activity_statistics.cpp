// What the statistics by commission read of each activity's registrations.
#include "rules/activity_registry/activity_entries.h"

namespace qm::rules {

namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

StatisticsText column(const char* sql) {
    return {StatisticsText::Column, u8(sql), {}, {}};
}
StatisticsText fixed(const char* text) {
    return {StatisticsText::Fixed, {}, {}, u8(text)};
}
StatisticsText pair(const char* a, const char* b) {
    return {StatisticsText::Pair, u8(a), u8(b), {}};
}
StatisticsCount one(const char* sql) {
    return {{u8(sql)}, 0};
}
StatisticsCount sum(const char* a, const char* b) {
    return {{u8(a), u8(b)}, 0};
}
StatisticsCount constant(int value) {
    return {{}, value};
}

const char* const kAdults = "ACTIVITES.NOMBRE_adultes";
const char* const kChildren = "ACTIVITES.NOMBRE_enfants";
const char* const kGuests = "ACTIVITES.NOMBRE_invites";
const char* const kCompanions = "ACTIVITES.NOMBRE_accompagnateurs";
const char* const kPlace = "ACTIVITES.ACTIVITE_lieu";
const char* const kCard = "ACTIVITES.ADULTE_carte1";

QString productJoin(const char* table) {
    return QStringLiteral(" LEFT JOIN %1 ON ACTIVITES.ACTIVITE_id = %1.Enr").arg(u8(table));
}

struct Line {
    const char* code;
    const char* name;
    const char* table;  // present when; also the product joined unless `joins` is given
    StatisticsText organisme;
    StatisticsText libelle;
    StatisticsCount adults, children, guests;
    const char* analytic;
    QString joins = {};
};

}  // namespace

void addStatisticsLines(QList<ActivityDescriptor>& activities) {
    const QList<Line> lines = {
        {"Abonnement", "Abonnement", "ABONNEMENTS", column("ABONNEMENTS.ABONNEMENT_etablissement"),
         column("ABONNEMENTS_tarif.ABONNEMENT_libelle"), one(kAdults), one(kChildren), constant(0),
         "ABONNEMENTS.ABONNEMENT_analytique",
         productJoin("ABONNEMENTS") + QStringLiteral(" LEFT JOIN ABONNEMENTS_tarif ON "
                                                     "ACTIVITES.ADULTE_formule1 = "
                                                     "ABONNEMENTS_tarif.Enr")},
        {"Culture", "Activités Culturelles", "CULTURES", column("CULTURES.CULTURE_activite"),
         column(kCard), one(kAdults), one(kChildren), constant(0), "CULTURES.CULTURE_analytique"},
        {"ANCV", "ANCV", "ANCV", column("ANCV.ANCV_etablissement"), fixed(""), constant(1),
         constant(0), constant(0), "ANCV.ANCV_analytique"},
        {"BAFA", "BAFA", "BAFA", column("BAFA.BAFA_etablissement"),
         column("ACTIVITES.ENFANT_carte1"), one(kAdults), one(kChildren), constant(0),
         "BAFA.BAFA_analytique"},
        {"Billetterie", "Billetterie", "SPECTACLES", column("SPECTACLES.BILLETTERIE_genre"),
         column("SPECTACLES.BILLETTERIE_libelle"), one(kAdults), one(kChildren), constant(0),
         "BILLETTERIES.BILLETTERIE_analytique",
         productJoin("BILLETTERIES") + QStringLiteral(" LEFT JOIN SPECTACLES ON "
                                                      "ACTIVITES.ADULTE_formule1 = "
                                                      "SPECTACLES.Enr")},
        {"Billetterie2", "Billetterie avec Tickets", "BILLETTERIES_tickets",
         column("BILLETTERIES_tickets.BILLETTERIE_etablissement"), fixed("Tickets"),
         one("ACTIVITES.ADULTE_nombre1"), one("ACTIVITES.ENFANT_nombre1"),
         sum("ACTIVITES.ADULTE_nombre2", "ACTIVITES.ENFANT_nombre2"),
         "BILLETTERIES_tickets.BILLETTERIE_analytique"},
        {"BA", "Bons d'achat", "BONSACHAT", column("BONSACHAT.BONSACHAT_libelle"),
         column("ACTIVITES.ACTIVITE_participant"), constant(1), constant(0), constant(0), ""},
        {"CAERE", "Centre aéré", "CAERES", column("CAERES.CAERE_etablissement"), column(kPlace),
         constant(0), one(kChildren), constant(0), "CAERES.CAERE_analytique"},
        {"CD", "CESU", "CD", column("CD.CD_affectation"), column(kPlace), constant(1), constant(0),
         constant(0), "CD.CD_analytique"},
        {"Cinéma", "Cinéma", "CINEMAS", column("CINEMAS.CINEMA_etablissement"), fixed("Tickets"),
         sum("ACTIVITES.ADULTE_nombre1", "ACTIVITES.ADULTE_nombre2"),
         sum("ACTIVITES.ENFANT_nombre1", "ACTIVITES.ENFANT_nombre2"), constant(0),
         "CINEMAS.CINEMA_analytique"},
        {"Facturation", "Facturations", "FACTURATIONS",
         column("FACTURATIONS.FACTURATION_etablissement"), column(kPlace), one(kAdults),
         one(kChildren), one(kCompanions), "FACTURATIONS.FACTURATION_analytique"},
        {"Labo Photos", "Labos photos", "PHOTOS", column("PHOTOS.PHOTO_etablissement"),
         column(kCard), constant(1), constant(0), constant(0), "PHOTOS.PHOTO_analytique"},
        {"LS", "Licences sportives", "LS", column(kCard),
         pair("ACTIVITES_participants.PARTICIPANT_nom",
              "ACTIVITES_participants.PARTICIPANT_prenoms"),
         one(kAdults), one(kChildren), constant(0), "LS.LS_analytique",
         productJoin("LS") + QStringLiteral(" LEFT JOIN ACTIVITES_participants ON ACTIVITES.Enr = "
                                            "ACTIVITES_participants.PARTICIPANT_id")},
        {"Véhicules",
         "Locations de véhicules",
         "VEHICULES",
         column("VEHICULES.VEHICULE_type"),
         {StatisticsText::Days,
          u8("ACTIVITES.ACTIVITE_inscription"),
          u8("ACTIVITES.ACTIVITE_date_fin"),
          {}},
         constant(1),
         constant(0),
         constant(0),
         "VEHICULES.VEHICULE_analytique"},
        {"Locations", "Locations immobilières", "LOCATIONS", column("LOCATIONS.LOCATION_lieu"),
         fixed(""), constant(1), constant(0), constant(0), "LOCATIONS.LOCATION_analytique"},
        {"ACD", "Loisirs de courte durée", "ACD", column("ORGANISMES.ORGANISME_libelle"),
         column("ACD.ACD_libelle"), one(kAdults), one(kChildren), sum(kGuests, kCompanions),
         "ACD.ACD_analytique",
         productJoin("ACD") +
             QStringLiteral(" LEFT JOIN ORGANISMES ON ACD.ACD_organisme = ORGANISMES.Enr")},
        {"MUTUELLE",
         "Mutuelles",
         "MUTUELLES",
         pair("MUTUELLES.MUTUELLE_etablissement", kCard),
         {StatisticsText::FixedMonth, {}, {}, u8("Cotis.")},
         one("ACTIVITES.ADULTE_nombre1"),
         constant(0),
         constant(0),
         "MUTUELLES.MUTUELLE_analytique"},
        {"Prêt", "Prêts au personnel", "PRETS", column("PRETS.PRET_type"),
         column("ACTIVITES.PRET_designation"), constant(1), constant(0), constant(0),
         "PRETS.PRET_analytique"},
        {"Piscine", "Piscine", "PISCINES", column("PISCINES.PISCINE_etablissement"),
         fixed("Tickets"), sum("ACTIVITES.ADULTE_nombre1", "ACTIVITES.ADULTE_nombre2"),
         sum("ACTIVITES.ENFANT_nombre1", "ACTIVITES.ENFANT_nombre2"), constant(0),
         "PISCINES.PISCINE_analytique"},
        {"REMBT", "Remboursements", "REMBTS", column("REMBTS.REMBT_etablissement"), column(kPlace),
         one(kAdults), one(kChildren), one(kCompanions), "REMBTS.REMBT_analytique"},
        {"SE", "Séjours enfant", "SE", column(kCard), column(kPlace), constant(0), one(kChildren),
         one(kGuests), "SE.SE_analytique"},
        {"SF", "Séjours famille", "SF", column(kCard), column(kPlace), one(kAdults), one(kChildren),
         one(kGuests), "SF.SF_analytique"},
        {"SJ", "Stages jeunes", "SJ", column(kPlace), column("SJ.SJ_etablissement"), constant(0),
         one(kChildren), constant(0), "SJ.SJ_analytique"},
        {"Restaurant",
         "Tickets repas",
         "RESTAURANTS",
         {StatisticsText::ColumnMonth, u8("RESTAURANTS.RESTAURANT_etablissement"), {}, {}},
         fixed("Tickets repas"),
         one("ACTIVITES.ADULTE_nombre1"),
         constant(0),
         constant(0),
         "RESTAURANTS.RESTAURANT_analytique"},
        {"TO", "Tourisme", "TO", column(kPlace), column("ACTIVITES.ACTIVITE_voyagiste"),
         one(kAdults), one(kChildren), one(kGuests), "ACTIVITES.ACTIVITE_analytique",
         QStringLiteral(" ")},
        {"VF", "Vacances famille", "VF_formules", column("ORGANISMES.ORGANISME_libelle"),
         column("VF_formules.FORMULE_libelle"), one(kAdults), one(kChildren), one(kGuests),
         "ACTIVITES.ACTIVITE_analytique",
         QStringLiteral(" LEFT JOIN ORGANISMES ON ACTIVITES.ACTIVITE_organisme = ORGANISMES.Enr"
                        " LEFT JOIN VF_formules ON ACTIVITES.ACTIVITE_formule = "
                        "VF_formules.FORMULE_id")},
        {"VE", "Vacances jeunes", "VE", column("ORGANISMES.ORGANISME_libelle"),
         column("VE.VE_lieu"), one(kAdults), one(kChildren), one(kGuests), "VE.VE_analytique",
         productJoin("VE") +
             QStringLiteral(" LEFT JOIN ORGANISMES ON VE.VE_organisme = ORGANISMES.Enr")},
        {"Voyages", "Voyages", "VOYAGES", column("ORGANISMES.ORGANISME_libelle"),
         column("VOYAGES.VOYAGE_lieu"), one(kAdults), one(kChildren), one(kGuests),
         "VOYAGES.VOYAGE_analytique",
         productJoin("VOYAGES") +
             QStringLiteral(" LEFT JOIN ORGANISMES ON VOYAGES.VOYAGE_organisme = ORGANISMES.Enr")},
    };
    for (const Line& l : lines)
        for (ActivityDescriptor& a : activities) {
            if (a.code != u8(l.code))
                continue;
            StatisticsLine& s = a.statistics;
            s.listed = true;
            s.names = {u8(l.name)};
            if (a.code == QStringLiteral("CD"))
                s.names << QStringLiteral("CD");
            s.presentTable = u8(l.table);
            s.joins = l.joins.isEmpty()             ? productJoin(l.table)
                      : l.joins.trimmed().isEmpty() ? QString()
                                                    : l.joins;
            s.organisme = l.organisme;
            s.libelle = l.libelle;
            s.adults = l.adults;
            s.children = l.children;
            s.guests = l.guests;
            s.analyticColumn = u8(l.analytic);
            if (a.code == QStringLiteral("Billetterie") || a.code == QStringLiteral("Billetterie2"))
                s.periodColumn = QStringLiteral("ACTIVITES.ACTIVITE_inscription");
            if (a.code == QStringLiteral("ACD"))
                s.periodColumn = s.dateColumn = QStringLiteral("ACD.ACD_date_debut");
            if (a.code == QStringLiteral("VF"))
                s.yearColumn = QStringLiteral("VF_formules.FORMULE_annee");
        }
}

}  // namespace qm::rules
