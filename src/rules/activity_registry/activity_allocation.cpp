// What the payment allocation lists of each activity's registrations.
#include "rules/activity_registry/activity_entries.h"

namespace qm::rules {

namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

RecapPiece date(const QString& sql) {
    return {RecapPiece::Date, {sql}};
}
RecapPiece col(const QString& sql) {
    return {RecapPiece::Column, {sql}};
}
RecapPiece text(const char* t) {
    return {RecapPiece::Text, {u8(t)}};
}
const RecapPiece kDash = text(" - ");

const QString kInscription = QStringLiteral("ACTIVITES.ACTIVITE_inscription");
const QString kStart = QStringLiteral("ACTIVITES.ACTIVITE_date_debut");
const QString kEnd = QStringLiteral("ACTIVITES.ACTIVITE_date_fin");
const QString kCard = QStringLiteral("ACTIVITES.ADULTE_carte1");

QString productJoin(const QString& table) {
    return QStringLiteral(" LEFT JOIN %1 ON ACTIVITES.ACTIVITE_id = %1.Enr").arg(table);
}

// The product's own accounts: the body's, then the product's (or the charge's) and the analytic
// code, each column named by the product's prefix.
QStringList productAccounts(const QString& table, const QString& prefix, bool charge) {
    const QString p = table + u'.' + prefix;
    const QString kind = charge ? QStringLiteral("_charge") : QStringLiteral("_produit");
    return {p + QStringLiteral("_organisme_compte"),
            p + QStringLiteral("_organisme_intitule"),
            QStringLiteral("''"),
            p + kind + QStringLiteral("_compte"),
            p + kind + QStringLiteral("_intitule"),
            p + QStringLiteral("_analytique")};
}

// The accounts of the registration's first article line, for the sales without a product.
QStringList articleAccounts() {
    auto first = [](const char* column) {
        return QStringLiteral(
                   "(SELECT a.%1 FROM ACTIVITES_articles a WHERE a.Enr = (SELECT MIN(b.Enr) FROM "
                   "ACTIVITES_articles b WHERE b.DETAIL_id = ACTIVITES.Enr))")
            .arg(u8(column));
    };
    return {QStringLiteral("''"),   QStringLiteral("''"), QStringLiteral("''"),
            first("DETAIL_compte"), QStringLiteral("''"), first("DETAIL_analytique")};
}

// A stay whose product covers the registration's start date.
QString stayCondition(const QString& table, const QString& prefix) {
    return QStringLiteral(
               "%1.%2_date_debut <= ACTIVITES.ACTIVITE_date_debut AND (%1.%2_date_fin IS "
               "NULL OR %1.%2_date_fin >= ACTIVITES.ACTIVITE_date_debut)")
        .arg(table, prefix);
}

struct Entry {
    const char* code;
    AllocationCandidates a;
};

// A product's SELECT: registration date, then the product's column.
AllocationCandidates product(const char* group, const char* table, const char* prefix,
                             const char* labelColumn, bool council = false, bool charge = false) {
    AllocationCandidates a;
    a.listed = true;
    a.group = u8(group);
    a.presentTable = u8(table);
    a.joins = productJoin(a.presentTable);
    a.label = {date(kInscription), kDash, col(a.presentTable + u'.' + u8(labelColumn))};
    a.dateStart = kInscription;
    a.accounts = productAccounts(a.presentTable, u8(prefix), charge);
    a.council = council;
    return a;
}

QList<Entry> entries() {
    QList<Entry> list;
    list.append({"Abonnement",
                 product("Abonnement", "ABONNEMENTS", "ABONNEMENT", "ABONNEMENT_etablissement")});

    AllocationCandidates acd = product("Loisirs de courte durée", "ACD", "ACD", "ACD_libelle");
    const QString differ = QStringLiteral(
        "ACD.ACD_date_debut IS NOT NULL AND ACD.ACD_date_fin IS NOT NULL AND ACD.ACD_date_fin <> "
        "ACD.ACD_date_debut");
    acd.label = {date(QStringLiteral("ACD.ACD_date_debut")),
                 col(QStringLiteral("CASE WHEN %1 THEN ' - ' END").arg(differ)),
                 date(QStringLiteral("CASE WHEN %1 THEN ACD.ACD_date_fin END").arg(differ)), kDash,
                 col(QStringLiteral("ACD.ACD_libelle"))};
    acd.dateStart = QStringLiteral("ACD.ACD_date_debut");
    acd.dateEnd = QStringLiteral("ACD.ACD_date_fin");
    // A product cancelled for a reason owes no family share: what was paid stays as a balance.
    acd.familyFactor = QStringLiteral(
        "(CASE WHEN ACD.ACD_annulation_motif IS NULL OR ACD.ACD_annulation_motif = '' THEN 1 ELSE "
        "0 END)");
    list.append({"ACD", acd});

    AllocationCandidates ancv = product("ANCV", "ANCV", "ANCV", "ANCV_etablissement");
    ancv.accounts = {QStringLiteral("''"),
                     QStringLiteral("''"),
                     QStringLiteral("''"),
                     QStringLiteral("ANCV.ANCV_produit_compte"),
                     QStringLiteral("ANCV.ANCV_produit_intitule"),
                     QStringLiteral("ANCV.ANCV_analytique")};
    list.append({"ANCV", ancv});
    list.append({"BAFA", product("BAFA", "BAFA", "BAFA", "BAFA_etablissement", true, true)});

    AllocationCandidates show =
        product("Billetterie", "BILLETTERIES", "BILLETTERIE", "BILLETTERIE_libelle");
    show.joins +=
        QStringLiteral(" LEFT JOIN SPECTACLES ON ACTIVITES.ADULTE_formule1 = SPECTACLES.Enr");
    show.label = {date(kInscription), kDash, col(QStringLiteral("SPECTACLES.BILLETTERIE_libelle"))};
    list.append({"Billetterie", show});
    AllocationCandidates tickets = product("Billetterie avec tickets", "BILLETTERIES_tickets",
                                           "BILLETTERIE", "BILLETTERIE_etablissement");
    tickets.label = {date(kInscription), kDash, col(kCard)};
    list.append({"Billetterie2", tickets});

    AllocationCandidates diy = product("Bricolage", "BRICOLAGE", "BRICOLAGE", "BRICOLAGE_article");
    diy.label = {date(kStart), kDash, col(QStringLiteral("BRICOLAGE.BRICOLAGE_article"))};
    diy.dateStart = kStart;
    diy.dateEnd = kEnd;
    list.append({"Bricolage", diy});
    list.append(
        {"CAERE", product("Centre aéré", "CAERES", "CAERE", "CAERE_etablissement", true, true)});
    list.append({"CD", product("CESU", "CD", "CD", "CD_affectation")});

    AllocationCandidates cinema = product("Cinéma", "CINEMAS", "CINEMA", "CINEMA_etablissement");
    cinema.label << kDash
                 << RecapPiece{RecapPiece::Count,
                               {QStringLiteral("ACTIVITES.ADULTE_nombre1"),
                                QStringLiteral("ACTIVITES.ADULTE_nombre2"),
                                QStringLiteral("ACTIVITES.ENFANT_nombre1"),
                                QStringLiteral("ACTIVITES.ENFANT_nombre2")}}
                 << text(" Billets");
    list.append({"Cinéma", cinema});

    AllocationCandidates concierge;
    concierge.listed = true;
    concierge.group = u8("Conciergerie");
    concierge.presentTable = QStringLiteral("ACTIVITES_articles");
    concierge.label = {date(kInscription), kDash, col(kCard)};
    concierge.dateStart = kInscription;
    concierge.accounts = articleAccounts();
    concierge.cashBasisOnly = true;
    list.append({"CONCI", concierge});

    list.append({"Facturation", product("Facturation", "FACTURATIONS", "FACTURATION",
                                        "FACTURATION_etablissement")});
    AllocationCandidates photos = product("Labos photos", "PHOTOS", "PHOTO", "PHOTO_etablissement");
    photos.label << kDash << col(kCard);
    list.append({"Labo Photos", photos});
    AllocationCandidates rentals =
        product("Locations immobilières", "LOCATIONS", "LOCATION", "LOCATION_lieu");
    rentals.label = {date(kStart), kDash, col(QStringLiteral("LOCATIONS.LOCATION_lieu"))};
    rentals.dateStart = kStart;
    list.append({"Locations", rentals});
    list.append({"LS", product("Licences sportives", "LS", "LS", "LS_etablissement", true, true)});

    AllocationCandidates pool = product("Piscine", "PISCINES", "PISCINE", "PISCINE_etablissement");
    pool.label << kDash
               << RecapPiece{RecapPiece::Count,
                             {QStringLiteral("ACTIVITES.ADULTE_nombre1"),
                              QStringLiteral("ACTIVITES.ENFANT_nombre1")}}
               << text(" Tickets");
    list.append({"Piscine", pool});
    list.append(
        {"REMBT", product("Remboursement", "REMBTS", "REMBT", "REMBT_etablissement", true, true)});
    AllocationCandidates meals =
        product("Tickets repas", "RESTAURANTS", "RESTAURANT", "RESTAURANT_etablissement");
    meals.label << kDash
                << RecapPiece{RecapPiece::Count, {QStringLiteral("ACTIVITES.ADULTE_nombre1")}}
                << text(" Tickets");
    list.append({"Restaurant", meals});

    auto stay = [&](const char* group, const char* table, bool council) {
        AllocationCandidates s = product(group, table, table, "Enr", council);
        s.label = {date(kStart), kDash, date(kEnd), kDash,
                   col(QStringLiteral("ACTIVITES.ACTIVITE_lieu"))};
        s.dateStart = kStart;
        s.dateEnd = kEnd;
        s.condition = stayCondition(u8(table), u8(table));
        return s;
    };
    list.append({"SE", stay("Séjours enfant", "SE", false)});
    list.append({"SF", stay("Séjours famille", "SF", false)});
    list.append({"SF2", stay("Rembt Séjours famille", "SF", true)});

    AllocationCandidates tourism;
    tourism.listed = true;
    tourism.group = u8("Tourisme");
    tourism.presentTable = QStringLiteral("TO");
    // TO is a reserved word of SQL.
    tourism.joins = QStringLiteral(" LEFT JOIN \"TO\" ON ACTIVITES.ACTIVITE_id = \"TO\".Enr");
    tourism.label = {date(kStart), kDash, col(QStringLiteral("ACTIVITES.ACTIVITE_hebergement")),
                     kDash, col(QStringLiteral("ACTIVITES.ACTIVITE_lieu"))};
    tourism.dateStart = kStart;
    tourism.dateEnd = kEnd;
    tourism.accounts = productAccounts(QStringLiteral("\"TO\""), QStringLiteral("TO"), false);
    list.append({"TO", tourism});

    AllocationCandidates youth = product("Vacances jeunes", "VE", "VE", "VE_lieu");
    youth.label = {date(kStart), kDash, date(kEnd), kDash, col(QStringLiteral("VE.VE_lieu"))};
    youth.dateStart = kStart;
    youth.dateEnd = kEnd;
    list.append({"VE", youth});

    AllocationCandidates sales = concierge;
    sales.group = u8("Ventes");
    sales.label = {date(kStart), kDash, col(kCard)};
    sales.dateStart = kStart;
    list.append({"VENTES", sales});

    AllocationCandidates family;
    family.listed = true;
    family.group = u8("Vacances famille");
    family.presentTable = QStringLiteral("VF_formules");
    family.joins = QStringLiteral(
        " LEFT JOIN VF_formules ON ACTIVITES.ACTIVITE_annee = VF_formules.FORMULE_annee AND "
        "ACTIVITES.ACTIVITE_formule = VF_formules.FORMULE_id");
    family.label = {date(kStart),
                    kDash,
                    date(kEnd),
                    kDash,
                    col(QStringLiteral("VF_formules.FORMULE_libelle")),
                    kDash,
                    col(QStringLiteral("ACTIVITES.ACTIVITE_lieu"))};
    family.dateStart = kStart;
    family.dateEnd = kEnd;
    family.accounts = {kCard,
                       QStringLiteral("'X'"),
                       QStringLiteral("''"),
                       QStringLiteral("ACTIVITES.ADULTE_numero1"),
                       QStringLiteral("'X'"),
                       QStringLiteral("ACTIVITES.ENFANT_carte1")};
    list.append({"VF", family});

    AllocationCandidates vehicles =
        product("Locations de véhicules", "VEHICULES", "VEHICULE", "VEHICULE_type");
    vehicles.label = {date(kStart), kDash, col(QStringLiteral("VEHICULES.VEHICULE_type"))};
    vehicles.dateStart = kStart;
    list.append({"Véhicules", vehicles});

    AllocationCandidates trips = product("Voyages", "VOYAGES", "VOYAGE", "VOYAGE_lieu");
    trips.label = {date(kStart), kDash, date(kEnd), kDash,
                   col(QStringLiteral("VOYAGES.VOYAGE_lieu"))};
    trips.dateStart = kStart;
    trips.dateEnd = kEnd;
    list.append({"Voyages", trips});
    return list;
}

}  // namespace

void addAllocationCandidates(QList<ActivityDescriptor>& activities) {
    for (const Entry& e : entries())
        for (ActivityDescriptor& a : activities)
            if (a.code == u8(e.code))
                a.allocation = e.a;
}

}  // namespace qm::rules
