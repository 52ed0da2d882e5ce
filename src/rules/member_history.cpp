#include "rules/member_history.h"

#include <cmath>
#include <optional>

#include "core/services/status_service.h"
#include "core/text.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "rules/balances.h"

namespace qm::rules {

namespace {

// What one activity contributes to the history row. Every text is an SQL expression over
// ACTIVITES, OD and the activity's own tables.
struct HistoryPart {
    QString label;
    QString dateDebut;
    // Empty dates and numbers are typed Nulls: the server types each column of a union once.
    QString dateFin = QStringLiteral("CAST(NULL AS DATE)");
    QString fr;  // letter, or "" for none
    QString joins;
    QString libelle;
    QString commission = QStringLiteral("''");
    QString analytique = QStringLiteral("''");
    QString points = QStringLiteral("CAST(NULL AS INTEGER)");
    QString allocation = QStringLiteral("0");
    QString paymentCode;  // when it differs from the code
};

class Sql {
public:
    explicit Sql(const data::Dialect& d) : d_(d) {}

    static QString lit(const QString& text) { return data::Dialect::literal(text); }

    // A date as "dd/MM/yy"; Null stays Null so that its part of a description stays empty.
    QString date(const QString& expr) const {
        const QString iso = QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
        return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE %2 END")
            .arg(expr, d_.concat({QStringLiteral("substr(%1, 9, 2)").arg(iso), lit("/"),
                                  QStringLiteral("substr(%1, 6, 2)").arg(iso), lit("/"),
                                  QStringLiteral("substr(%1, 3, 2)").arg(iso)}));
    }
    // A whole count as text; Null stays Null.
    static QString count(const QString& expr) {
        return QStringLiteral("CAST(CAST(%1 AS INTEGER) AS TEXT)").arg(expr);
    }
    QString nz(const QString& expr) const { return d_.nullToZero(expr); }
    // Parts joined, a Null part counting as empty.
    QString join(const QStringList& parts) const { return d_.concat(parts); }

private:
    const data::Dialect& d_;
};

QString product(const QString& table) {
    return QStringLiteral(" LEFT JOIN %1 ON ACTIVITES.ACTIVITE_id = %1.Enr").arg(table);
}

const QString kParticipants = QStringLiteral(
    " LEFT JOIN ACTIVITES_participants ON ACTIVITES.Enr = ACTIVITES_participants.PARTICIPANT_id");

std::optional<HistoryPart> historyPart(const QString& code, const Sql& s) {
    const auto L = &Sql::lit;
    const QString dash = L(QStringLiteral(" - "));
    const QString comma = L(QStringLiteral(", "));
    const QString space = L(QStringLiteral(" "));
    const QString inscription = QStringLiteral("ACTIVITES.ACTIVITE_inscription");
    const QString debut = QStringLiteral("ACTIVITES.ACTIVITE_date_debut");
    const QString fin = QStringLiteral("ACTIVITES.ACTIVITE_date_fin");
    const QString accord = QStringLiteral("ACTIVITES.ACCORD_date");
    const QString carte = QStringLiteral("ACTIVITES.ADULTE_carte1");
    const QString lieu = QStringLiteral("ACTIVITES.ACTIVITE_lieu");
    const QString names = s.join({QStringLiteral("ACTIVITES_participants.PARTICIPANT_prenoms"),
                                  space, QStringLiteral("ACTIVITES_participants.PARTICIPANT_nom")});
    auto is = [&code](const char* c) { return core::equalsNoCase(code, QString::fromUtf8(c)); };

    HistoryPart p;
    // Product analytic codes: <table>.<prefix>_analytique2 and <prefix>_analytique.
    auto analytics = [&p](const QString& table, const QString& prefix) {
        p.commission = QStringLiteral("%1.%2_analytique2").arg(table, prefix);
        p.analytique = QStringLiteral("%1.%2_analytique").arg(table, prefix);
    };
    auto stay = [&](const QString& table, const QString& label, bool alwaysPlural) {
        p.label = label;
        p.dateDebut = debut;
        p.dateFin = fin;
        p.joins = product(table);
        const QString days =
            alwaysPlural
                ? L(QStringLiteral(" jours"))
                : QStringLiteral(
                      "CASE WHEN ACTIVITES.ACTIVITE_nombre_semaines = 1 THEN %1 ELSE %2 END")
                      .arg(L(QStringLiteral(" jour")), L(QStringLiteral(" jours")));
        p.libelle =
            s.join({s.date(debut), dash, carte, dash, lieu, dash,
                    Sql::count(QStringLiteral("ACTIVITES.ACTIVITE_nombre_semaines")), days});
        analytics(table, table);
    };

    p.fr = QStringLiteral("F");
    if (is("Médiathèque")) {
        p.label = QStringLiteral("Médiathèque");
        p.dateDebut = QStringLiteral("M.MEDIA_date_pret");
        p.dateFin = QStringLiteral("M.MEDIA_date_rendu");
        // The latest operation of each loan (article and loan date) names its registration.
        p.joins = QStringLiteral(
            " LEFT JOIN (SELECT MAX(ACTIVITE_enr) AS ACTIVITE_enr, MEDIA_id, MEDIA_date_pret, "
            "MAX(MEDIA_date_rendu) AS MEDIA_date_rendu FROM MEDIA_operations "
            "GROUP BY MEDIA_id, MEDIA_date_pret) AS M ON ACTIVITES.Enr = M.ACTIVITE_enr"
            " LEFT JOIN MEDIA_articles ON M.MEDIA_id = MEDIA_articles.MEDIA_id");
        const QString letter = QStringLiteral(
                                   "CASE WHEN M.MEDIA_date_pret = %1 THEN 'P' "
                                   "WHEN M.MEDIA_date_rendu IS NOT NULL THEN 'R' ELSE 'N' END")
                                   .arg(inscription);
        p.libelle = s.join({s.date(inscription), dash, letter, dash,
                            QStringLiteral("MEDIA_articles.MEDIA_id"), comma,
                            QStringLiteral("MEDIA_articles.MEDIA_titre")});
    } else if (is("Abonnement")) {
        p.label = QStringLiteral("Abonnement");
        p.dateDebut = inscription;
        p.joins = product(QStringLiteral("ABONNEMENTS")) +
                  QStringLiteral(
                      " LEFT JOIN ABONNEMENTS_tarif "
                      "ON ACTIVITES.ADULTE_formule1 = ABONNEMENTS_tarif.Enr");
        p.libelle = s.join({s.date(inscription), dash,
                            QStringLiteral("ABONNEMENTS.ABONNEMENT_etablissement"), comma,
                            QStringLiteral("ABONNEMENTS_tarif.ABONNEMENT_libelle"), comma,
                            QStringLiteral("ACTIVITES.ACTIVITE_participant")});
        analytics(QStringLiteral("ABONNEMENTS"), QStringLiteral("ABONNEMENT"));
    } else if (is("ANCV")) {
        p.label = QStringLiteral("ANCV");
        p.dateDebut = inscription;
        p.joins = product(QStringLiteral("ANCV"));
        p.libelle = s.join({s.date(accord), dash, QStringLiteral("ANCV.ANCV_etablissement")});
        analytics(QStringLiteral("ANCV"), QStringLiteral("ANCV"));
    } else if (is("BAFA")) {
        p.label = QStringLiteral("BAFA");
        p.dateDebut = debut;
        p.dateFin = fin;
        p.fr = QStringLiteral("X");
        p.joins = product(QStringLiteral("BAFA")) + kParticipants;
        p.libelle =
            s.join({s.date(debut), dash, names, dash, QStringLiteral("ACTIVITES.ENFANT_carte1")});
        analytics(QStringLiteral("BAFA"), QStringLiteral("BAFA"));
    } else if (is("Billetterie")) {
        p.label = QStringLiteral("Billetterie");
        p.dateDebut = inscription;
        p.joins =
            product(QStringLiteral("BILLETTERIES")) +
            QStringLiteral(" LEFT JOIN SPECTACLES ON ACTIVITES.ADULTE_formule1 = SPECTACLES.Enr");
        p.libelle =
            s.join({s.date(accord), dash, QStringLiteral("SPECTACLES.BILLETTERIE_libelle")});
        analytics(QStringLiteral("BILLETTERIES"), QStringLiteral("BILLETTERIE"));
    } else if (is("Billetterie2")) {
        p.label = QStringLiteral("Billetterie avec tickets");
        p.dateDebut = inscription;
        p.joins = product(QStringLiteral("BILLETTERIES_tickets"));
        p.libelle = s.join({s.date(accord), dash,
                            QStringLiteral("BILLETTERIES_tickets.BILLETTERIE_etablissement")});
        analytics(QStringLiteral("BILLETTERIES_tickets"), QStringLiteral("BILLETTERIE"));
    } else if (is("BA")) {
        p.label = QStringLiteral("Bons d'achat");
        p.dateDebut = inscription;
        p.fr.clear();
        p.joins = product(QStringLiteral("BONSACHAT"));
        p.libelle =
            s.join({s.date(inscription), dash, QStringLiteral("BONSACHAT.BONSACHAT_libelle")});
    } else if (is("Bricolage")) {
        p.label = QStringLiteral("Bricolage");
        p.dateDebut = debut;
        p.dateFin = fin;
        p.joins = product(QStringLiteral("BRICOLAGE"));
        p.libelle = s.join({s.date(debut), dash, QStringLiteral("BRICOLAGE.BRICOLAGE_article"),
                            QStringLiteral("CASE WHEN ACTIVITES.ACCORD_etat = 0 THEN %1 END")
                                .arg(L(QStringLiteral("(Réservation)")))});
        p.analytique = QStringLiteral("BRICOLAGE.BRICOLAGE_analytique");
    } else if (is("CAERE")) {
        p.label = QStringLiteral("Centre aéré");
        p.dateDebut = inscription;
        p.fr = QStringLiteral("R");
        p.joins = product(QStringLiteral("CAERES"));
        p.libelle = s.join({s.date(accord), dash, QStringLiteral("CAERES.CAERE_etablissement")});
        analytics(QStringLiteral("CAERES"), QStringLiteral("CAERE"));
    } else if (is("CD") || is("CESU")) {
        p.label = QStringLiteral("CESU");
        p.dateDebut = inscription;
        p.joins = product(QStringLiteral("CD"));
        p.libelle = s.join({s.date(accord), dash, QStringLiteral("CD.CD_affectation")});
        analytics(QStringLiteral("CD"), QStringLiteral("CD"));
        p.paymentCode = QStringLiteral("CD");
    } else if (is("Cinéma")) {
        p.label = QStringLiteral("Cinéma");
        p.dateDebut = inscription;
        p.joins = product(QStringLiteral("CINEMAS"));
        const QString tickets = QStringLiteral("%1 + %2 + %3 + %4")
                                    .arg(s.nz(QStringLiteral("ACTIVITES.ADULTE_nombre1")),
                                         s.nz(QStringLiteral("ACTIVITES.ADULTE_nombre2")),
                                         s.nz(QStringLiteral("ACTIVITES.ENFANT_nombre1")),
                                         s.nz(QStringLiteral("ACTIVITES.ENFANT_nombre2")));
        p.libelle =
            s.join({s.date(inscription), dash, QStringLiteral("CINEMAS.CINEMA_etablissement"), dash,
                    Sql::count(tickets), L(QStringLiteral(" Tickets"))});
        analytics(QStringLiteral("CINEMAS"), QStringLiteral("CINEMA"));
    } else if (is("CONCI")) {
        p.label = QStringLiteral("Conciergerie");
        p.dateDebut = inscription;
        p.libelle = s.join({s.date(inscription), dash, carte});
        // The analytic code of the registration's first article line.
        p.analytique = QStringLiteral(
            "(SELECT ACTIVITES_articles.DETAIL_analytique FROM ACTIVITES_articles "
            "WHERE ACTIVITES_articles.DETAIL_id = ACTIVITES.Enr "
            "ORDER BY ACTIVITES_articles.Enr LIMIT 1)");
    } else if (is("Culture")) {
        p.label = QStringLiteral("Activités Culturelles");
        p.dateDebut = debut;
        p.dateFin = fin;
        p.joins = product(QStringLiteral("CULTURES")) + kParticipants;
        p.libelle = s.join({s.date(inscription), dash, QStringLiteral("CULTURES.CULTURE_activite"),
                            dash, carte, dash, names});
        analytics(QStringLiteral("CULTURES"), QStringLiteral("CULTURE"));
    } else if (is("Facturation")) {
        p.label = QStringLiteral("Facturation");
        p.dateDebut = debut;
        p.joins = product(QStringLiteral("FACTURATIONS"));
        p.libelle = s.join({s.date(debut), dash,
                            QStringLiteral("FACTURATIONS.FACTURATION_etablissement"), dash, carte});
        analytics(QStringLiteral("FACTURATIONS"), QStringLiteral("FACTURATION"));
    } else if (is("Labo Photos")) {
        p.label = QStringLiteral("Labos photos");
        p.dateDebut = inscription;
        p.joins = product(QStringLiteral("PHOTOS"));
        p.libelle = s.join({s.date(accord), dash, carte});
        analytics(QStringLiteral("PHOTOS"), QStringLiteral("PHOTO"));
    } else if (is("LS")) {
        p.label = QStringLiteral("Licences sportives");
        p.dateDebut = inscription;
        p.fr = QStringLiteral("R");
        p.joins = product(QStringLiteral("LS")) + kParticipants;
        p.libelle = s.join({s.date(inscription), dash, names, dash, carte});
        analytics(QStringLiteral("LS"), QStringLiteral("LS"));
    } else if (is("Véhicules")) {
        p.label = QStringLiteral("Locations de véhicules");
        p.dateDebut = debut;
        p.joins = product(QStringLiteral("VEHICULES"));
        p.libelle = s.join({s.date(debut), dash, QStringLiteral("VEHICULES.VEHICULE_type")});
        p.analytique = QStringLiteral("VEHICULES.VEHICULE_analytique");
    } else if (is("Locations")) {
        p.label = QStringLiteral("Locations immobilières");
        p.dateDebut = debut;
        p.joins = product(QStringLiteral("LOCATIONS"));
        p.libelle = s.join({s.date(debut), dash, QStringLiteral("LOCATIONS.LOCATION_lieu")});
        analytics(QStringLiteral("LOCATIONS"), QStringLiteral("LOCATION"));
        p.points = QStringLiteral("LOCATIONS.LOCATION_points");
    } else if (is("ACD")) {
        p.label = QStringLiteral("Loisirs de courte durée");
        p.dateDebut = QStringLiteral("ACD.ACD_date_debut");
        p.dateFin = QStringLiteral("ACD.ACD_date_fin");
        p.joins = product(QStringLiteral("ACD"));
        p.libelle = s.join({s.date(p.dateDebut), dash, QStringLiteral("ACD.ACD_libelle")});
        analytics(QStringLiteral("ACD"), QStringLiteral("ACD"));
        p.points = QStringLiteral("ACD.ACD_points");
    } else if (is("MUTUELLE")) {
        p.label = QStringLiteral("Mutuelles");
        p.dateDebut = inscription;
        // Inner joins: a registration without its contract or tariff line shows no row.
        p.joins = QStringLiteral(
            " INNER JOIN MUTUELLES ON ACTIVITES.ACTIVITE_id = MUTUELLES.Enr"
            " INNER JOIN MUTUELLES_tarif ON MUTUELLES.Enr = MUTUELLES_tarif.MUTUELLE_id"
            " AND ACTIVITES.ADULTE_formule1 = MUTUELLES_tarif.MUTUELLE_tarif");
        p.libelle =
            s.join({s.date(inscription), dash, QStringLiteral("MUTUELLES.MUTUELLE_etablissement"),
                    comma, QStringLiteral("MUTUELLES_tarif.MUTUELLE_libelle")});
        p.analytique = QStringLiteral("MUTUELLES.MUTUELLE_analytique");
        p.paymentCode = QStringLiteral("Mutuelle");
    } else if (is("Prêt")) {
        p.label = QStringLiteral("Prêt au personnel");
        p.dateDebut = inscription;
        p.joins = product(QStringLiteral("PRETS"));
        p.libelle = s.join({s.date(QStringLiteral("ACTIVITES.PRET_a_partir")), dash,
                            QStringLiteral("PRETS.PRET_type")});
        p.analytique = QStringLiteral("PRETS.PRET_analytique");
    } else if (is("Piscine")) {
        p.label = QStringLiteral("Piscine");
        p.dateDebut = inscription;
        p.joins = product(QStringLiteral("PISCINES"));
        const QString tickets =
            QStringLiteral("%1 + %2").arg(s.nz(QStringLiteral("ACTIVITES.ADULTE_nombre1")),
                                          s.nz(QStringLiteral("ACTIVITES.ENFANT_nombre1")));
        p.libelle =
            s.join({s.date(inscription), dash, QStringLiteral("PISCINES.PISCINE_etablissement"),
                    dash, Sql::count(tickets), L(QStringLiteral(" Tickets"))});
        analytics(QStringLiteral("PISCINES"), QStringLiteral("PISCINE"));
    } else if (is("REMBT")) {
        p.label = QStringLiteral("Remboursement");
        p.dateDebut = debut;
        p.fr = QStringLiteral("R");
        p.joins = product(QStringLiteral("REMBTS"));
        p.libelle = s.join(
            {s.date(debut), dash, QStringLiteral("REMBTS.REMBT_etablissement"), dash, carte});
        analytics(QStringLiteral("REMBTS"), QStringLiteral("REMBT"));
        p.allocation = QStringLiteral("REMBTS.REMBT_allocation");
    } else if (is("MA")) {
        p.label = QStringLiteral("Multi-activités");
        p.dateDebut = debut;
        p.fr = QStringLiteral("R");
        p.libelle = s.join({s.date(debut), dash, lieu});
        p.allocation = QStringLiteral("CAST(NULL AS INTEGER)");
    } else if (is("SE")) {
        stay(QStringLiteral("SE"), QStringLiteral("Séjours enfant"), false);
    } else if (is("SF")) {
        stay(QStringLiteral("SF"), QStringLiteral("Séjours famille"), false);
        p.points = QStringLiteral("SF.SF_points");
    } else if (is("SF2")) {
        stay(QStringLiteral("SF"), QStringLiteral("Rembt Séjours famille"), true);
        p.fr = QStringLiteral("R");
        p.points = QStringLiteral("SF.SF_points");
    } else if (is("SJ")) {
        p.label = QStringLiteral("Séjours jeunes");
        p.dateDebut = debut;
        p.fr = QStringLiteral("R");
        p.joins = product(QStringLiteral("SJ"));
        p.libelle = s.join({s.date(debut), dash, QStringLiteral("SJ.SJ_etablissement"), comma, lieu,
                            comma, QStringLiteral("ACTIVITES.ACTIVITE_participant")});
        analytics(QStringLiteral("SJ"), QStringLiteral("SJ"));
    } else if (is("Restaurant")) {
        p.label = QStringLiteral("Tickets repas");
        p.dateDebut = inscription;
        p.joins = product(QStringLiteral("RESTAURANTS"));
        p.libelle = s.join({s.date(inscription), dash,
                            QStringLiteral("RESTAURANTS.RESTAURANT_etablissement"), dash,
                            Sql::count(QStringLiteral("ACTIVITES.ADULTE_nombre1")),
                            L(QStringLiteral(" Tickets"))});
        analytics(QStringLiteral("RESTAURANTS"), QStringLiteral("RESTAURANT"));
    } else if (is("TO")) {
        p.label = QStringLiteral("Tourisme");
        p.dateDebut = debut;
        p.dateFin = fin;
        p.libelle = s.join(
            {s.date(debut), dash, QStringLiteral("ACTIVITES.ACTIVITE_hebergement"), comma, lieu});
        p.commission = L(QStringLiteral("Tourisme"));
        p.analytique = QStringLiteral("ACTIVITES.ACTIVITE_analytique");
    } else if (is("VF") || is("VF2")) {
        const bool refund = is("VF2");
        p.label = refund ? QStringLiteral("Rembt VF") : QStringLiteral("Vacances famille");
        p.dateDebut = debut;
        p.dateFin = fin;
        p.fr = refund ? QStringLiteral("R") : QStringLiteral("F");
        p.joins = QStringLiteral(
            " LEFT JOIN VF_formules ON ACTIVITES.ACTIVITE_annee = VF_formules.FORMULE_annee"
            " AND ACTIVITES.ACTIVITE_formule = VF_formules.FORMULE_id");
        p.libelle = s.join({s.date(debut), dash, s.date(fin), dash,
                            QStringLiteral("VF_formules.FORMULE_libelle"), dash, lieu});
        p.analytique = QStringLiteral("ACTIVITES.ACTIVITE_analytique");
    } else if (is("VE")) {
        p.label = QStringLiteral("Vacances jeunes");
        p.dateDebut = debut;
        p.dateFin = fin;
        p.joins = product(QStringLiteral("VE")) + kParticipants;
        p.libelle = s.join(
            {s.date(debut), dash, s.date(fin), dash, QStringLiteral("VE.VE_lieu"), dash, names});
        p.analytique = QStringLiteral("VE.VE_analytique");
    } else if (is("Voyages")) {
        p.label = QStringLiteral("Voyages");
        p.dateDebut = debut;
        p.dateFin = fin;
        p.joins = product(QStringLiteral("VOYAGES"));
        p.libelle =
            s.join({s.date(debut), dash, s.date(fin), dash, QStringLiteral("VOYAGES.VOYAGE_lieu")});
        analytics(QStringLiteral("VOYAGES"), QStringLiteral("VOYAGE"));
    } else if (is("VENTES")) {
        p.label = QStringLiteral("Ventes d'articles");
        p.dateDebut = inscription;
        p.libelle = s.join({s.date(inscription), dash, carte});
        p.analytique = QStringLiteral("ACTIVITES.ACTIVITE_analytique");
    } else {
        return std::nullopt;
    }
    return p;
}

}  // namespace

QStringList ListActivityTables(data::Connection& conn) {
    QStringList codes;
    try {
        data::Query q =
            conn.query(QStringLiteral("SELECT ACTIVITE_table FROM ACTIVITES GROUP BY "
                                      "ACTIVITE_table ORDER BY ACTIVITE_table"));
        while (q.next())
            if (!q.value(0).isNull())
                codes << q.value(0).toString();
    } catch (const data::DbError&) {
        // The history shows what could be read.
    }
    return codes;
}

SqlFragment memberHistoryQuery(data::Connection& conn, const SqlFragment& filter,
                               const QDate& dueDate, core::StatusService* status) {
    const Sql s(conn.dialect());
    const QStringList codes = ListActivityTables(conn);
    SqlFragment out;
    QStringList members;
    for (int i = 0; i < codes.size(); ++i) {
        if (status)
            status->showProgress(int(std::nearbyint(100.0 / codes.size() * (i + 1))));
        const QString& code = codes[i];
        const std::optional<HistoryPart> part = historyPart(code, s);
        if (!part)
            continue;
        const SqlFragment payments = BuildPaymentTotalsColumns(
            conn.dialect(), part->paymentCode.isEmpty() ? code : part->paymentCode, dueDate);
        QString sql =
            QStringLiteral(
                "SELECT ACTIVITES.ACTIVITE_matricule AS ACTIVITE_matricule, OD.OD_nom AS OD_nom, "
                "OD.OD_prenoms AS OD_prenoms, ACTIVITES.PIECE AS PIECE, %1 AS activite, "
                "%2 AS date_debut, %3 AS date_fin, %4 AS libelle, %5 AS commission, "
                "%6 AS analytique, %7 AS points, %8 AS fr, "
                "ACTIVITES.ALLOCATION_n_1 AS ALLOCATION_n_1, ")
                .arg(Sql::lit(part->label), part->dateDebut, part->dateFin, part->libelle,
                     part->commission, part->analytique, part->points, Sql::lit(part->fr));
        sql += QStringLiteral(
                   "%1, %2 AS allocation, ACTIVITES.Enr AS Enr FROM ACTIVITES "
                   "LEFT JOIN OD ON ACTIVITES.ACTIVITE_matricule = OD.OD_matricule%3 "
                   "WHERE ACTIVITES.ACTIVITE_table = ?")
                   .arg(payments.sql, part->allocation, part->joins);
        out.binds += payments.binds;
        out.binds << code;
        if (!filter.isEmpty()) {
            sql += QStringLiteral(" AND (%1)").arg(filter.sql);
            out.binds += filter.binds;
        }
        members << sql;
    }
    if (members.isEmpty())
        return {};
    // One ordering for the whole union: the engines accept ORDER BY only after its last member.
    out.sql = members.join(QStringLiteral(" UNION ALL ")) +
              QStringLiteral(" ORDER BY OD_nom, OD_prenoms, ACTIVITE_matricule");
    return out;
}

}  // namespace qm::rules
