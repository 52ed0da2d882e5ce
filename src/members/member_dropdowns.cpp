#include "members/member_dropdowns.h"

#include <QStringList>

#include "core/dates.h"
#include "data/connection.h"
#include "rules/db_support.h"
#include "ui/model/dates/date_services.h"

namespace qm::members {

namespace {

using Entries = QList<rules::DropDownEntry>;

Entries fromTexts(const QStringList& texts) {
    Entries out;
    for (const QString& t : texts) out.append({{}, t});
    return out;
}

// The distinct stored values of a column, ascending; the column comes from a fixed list.
Entries distinctValues(data::Connection& conn, const QString& table, const QString& column,
                       const QString& condition = {}, const QVariantList& binds = {}) {
    const data::ColumnDef& c = rules::catalogueColumn(table, column);
    Entries out;
    data::Query q = conn.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL%3 GROUP BY %1 ORDER BY %1")
            .arg(c.name, rules::catalogueTable(table).name, condition),
        binds);
    while (q.next()) out.append({{}, q.text(c.name)});
    return out;
}

Entries coded(data::Connection& conn, const QString& sql, const QVariantList& binds = {}) {
    Entries out;
    data::Query q = conn.query(sql, binds);
    while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

}  // namespace

QString capitalisedWords(const QString& text) {
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = !c.isLetter();
    }
    return out;
}

QList<rules::DropDownEntry> memberDropDown(data::Connection& conn, const QString& key,
                                           const std::function<QString(const QString&)>& itemText,
                                           const QDate& periodStart) {
    const QString od = QStringLiteral("OD");
    static const QStringList odDistinct = {
        QStringLiteral("OD_prenoms"),        QStringLiteral("OD_agence"),
        QStringLiteral("OD_service"),        QStringLiteral("OD_categorie"),
        QStringLiteral("OD_type_contrat"),   QStringLiteral("OD_nationalite"),
        QStringLiteral("OD_residence_pays"), QStringLiteral("OD_activite_exclus_motif"),
        QStringLiteral("OD_restauration"),   QStringLiteral("OD_etage"),
        QStringLiteral("OD_mediatheque")};
    if (key == QStringLiteral("OD_flag"))
        return {{QStringLiteral("0"), {}},
                {QStringLiteral("1"), QStringLiteral("Warning")},
                {QStringLiteral("2"), QStringLiteral("Stop")}};
    if (odDistinct.contains(key))
        return distinctValues(conn, od, key);
    if (key == QStringLiteral("OD_secteur")) {
        const QString agency = itemText(QStringLiteral("OD_agence"));
        if (agency.isEmpty())
            return distinctValues(conn, od, key);
        return distinctValues(conn, od, key, QStringLiteral(" AND OD_agence = ?"), {agency});
    }
    if (key == QStringLiteral("OD_genre") || key == QStringLiteral("CONJOINT_genre"))
        return fromTexts({{}, QStringLiteral("Monsieur"), QStringLiteral("Madame")});
    if (key == QStringLiteral("OD_situation_famille")) {
        const QString title = itemText(QStringLiteral("OD_genre"));
        if (title == QStringLiteral("Monsieur"))
            return fromTexts(
                {"Marié", "Union Libre", "Divorcé", "Veuf", "Célibataire", "Séparé", "Pacs"});
        if (title == QStringLiteral("Madame"))
            return fromTexts(
                {"Mariée", "Union Libre", "Divorcée", "Veuve", "Célibataire", "Séparée", "Pacs"});
        return {};
    }
    if (key == QStringLiteral("CONJOINT_nom") || key.startsWith(QStringLiteral("ENFANT_nom")))
        return fromTexts({itemText(QStringLiteral("OD_nom"))});
    if (key == QStringLiteral("CONJOINT_prenoms"))
        return distinctValues(conn, QStringLiteral("CONJOINTS"), key);
    if (key == QStringLiteral("CONJOINT_nationalite") ||
        key.startsWith(QStringLiteral("ENFANT_nationalite")))
        return distinctValues(conn, od, QStringLiteral("OD_nationalite"));
    if (key == QStringLiteral("CONJOINT_situation"))
        return coded(conn, QStringLiteral("SELECT SITUATION_id, SITUATION_libelle FROM "
                                          "CONJOINTS_situation ORDER BY SITUATION_id"));
    if (key == QStringLiteral("NombreEnfants"))
        return fromTexts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    if (key == QStringLiteral("REVENU_annee")) {
        Entries out;
        data::Query q = conn.query(QStringLiteral(
            "SELECT REFERENCE_annee FROM REFERENCES_ir WHERE REFERENCE_annee IS NOT NULL "
            "ORDER BY REFERENCE_annee DESC"));
        while (q.next()) out.append({{}, q.text(QStringLiteral("REFERENCE_annee"))});
        return out;
    }
    if (key == QStringLiteral("REVENU_tranche") || key == QStringLiteral("REVENU_coefficient") ||
        key == QStringLiteral("REVENU_echelon") || key == QStringLiteral("REVENU_points"))
        return distinctValues(conn, QStringLiteral("REVENUS"), key);
    if (key == QStringLiteral("OD_mutuelle_code") || key == QStringLiteral("OD_mutuelle_tarif")) {
        Entries out{{{}, {}}};
        const QString inForce = QStringLiteral(
            "MUTUELLES.MUTUELLE_date_debut <= ? AND (MUTUELLES.MUTUELLE_date_fin >= ? OR "
            "MUTUELLES.MUTUELLE_date_fin IS NULL)");
        if (key == QStringLiteral("OD_mutuelle_code")) {
            data::Query q =
                conn.query(QStringLiteral("SELECT MUTUELLE_etablissement FROM MUTUELLES WHERE "
                                          "MUTUELLE_etablissement IS NOT NULL AND ") +
                               inForce,
                           {periodStart, periodStart});
            while (q.next()) out.append({{}, q.value(0).toString()});
        } else {
            data::Query q = conn.query(
                QStringLiteral(
                    "SELECT MUTUELLES_tarif.MUTUELLE_tarif, MUTUELLES_tarif.MUTUELLE_libelle "
                    "FROM MUTUELLES INNER JOIN MUTUELLES_tarif ON MUTUELLES.Enr = "
                    "MUTUELLES_tarif.MUTUELLE_id WHERE ") +
                    inForce + QStringLiteral(" AND MUTUELLES.MUTUELLE_etablissement = ?"),
                {periodStart, periodStart, itemText(QStringLiteral("OD_mutuelle_code"))});
            while (q.next())
                out.append(
                    {{}, q.value(0).toString() + QStringLiteral(" -> ") + q.value(1).toString()});
        }
        return out;
    }
    if (key.startsWith(QStringLiteral("ENFANT_prenoms")))
        return distinctValues(conn, QStringLiteral("ENFANTS"), QStringLiteral("ENFANT_prenoms"));
    if (key.startsWith(QStringLiteral("ENFANT_genre")))
        return fromTexts({QStringLiteral("Garçon"), QStringLiteral("Fille")});
    if (key.startsWith(QStringLiteral("ENFANT_situation"))) {
        const QString n = key.mid(int(QStringLiteral("ENFANT_situation").size()));
        const QDate birth =
            core::readDate(itemText(QStringLiteral("ENFANT_date_naissance") + n), periodStart);
        const int age = birth.isValid() && periodStart.isValid()
                            ? std::max(0, ui::ageAtDate(birth, periodStart))
                            : 0;
        return coded(conn,
                     QStringLiteral("SELECT SITUATION_id, SITUATION_libelle FROM ENFANTS_situation "
                                    "WHERE SITUATION_age_mini <= ? AND (SITUATION_age_maxi >= ? OR "
                                    "SITUATION_age_maxi IS NULL) ORDER BY SITUATION_id"),
                     {age, age});
    }
    if (key.startsWith(QStringLiteral("ENFANT_a_charge")))
        return coded(conn, QStringLiteral("SELECT A_CHARGE_id, A_CHARGE_libelle FROM "
                                          "ENFANTS_a_charge ORDER BY A_CHARGE_id"));
    return {};
}

}  // namespace qm::members
