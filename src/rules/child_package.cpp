#include "rules/child_package.h"

#include "core/dates.h"
#include "data/connection.h"
#include "rules/db_support.h"
#include "rules/settings_reads.h"

namespace qm::rules {

using core::Money;

namespace {

const QString kVf = QStringLiteral("VF");

}  // namespace

bool productChildPackage(data::Connection& conn, const QString& productId) {
    if (!isChildPackageEnabled(conn) || !holdsNumber(productId))
        return false;
    return conn.scalar(QStringLiteral("SELECT ACD_forfait_enfance FROM ACD WHERE Enr = ?"),
                       {numberOf(productId)})
               .toLongLong() != 0;
}

Money childPackageUsed(data::Connection& conn, const QString& excludedProductId,
                       const QString& personId, const QString& from, const QString& to) {
    const QDate first = core::readDate(from);
    if (!first.isValid() || !holdsNumber(personId))
        return Money();
    QString sql = QStringLiteral(
                      "SELECT SUM(ACTIVITES_participants.PARTICIPANT_forfait_enfance) "
                      "FROM ACTIVITES INNER JOIN ACTIVITES_participants "
                      "ON ACTIVITES.Enr = ACTIVITES_participants.PARTICIPANT_id "
                      "LEFT JOIN ACD ON ACTIVITES.ACTIVITE_id = ACD.Enr "
                      "WHERE %1 AND ACD.Enr <> ? AND ACD.ACD_forfait_enfance = 1 "
                      "AND ACTIVITES_participants.PARTICIPANT_enr = ? "
                      "AND ACTIVITES.ACTIVITE_date_debut >= ?")
                      .arg(conn.dialect().equalsNoCase(QStringLiteral("ACTIVITES.ACTIVITE_table")));
    QVariantList binds{QStringLiteral("ACD"), numberOf(excludedProductId), numberOf(personId),
                       first};
    if (const QDate last = core::readDate(to); last.isValid()) {
        sql += QStringLiteral(" AND ACTIVITES.ACTIVITE_date_debut <= ?");
        binds << last;
    }
    data::Query q = conn.query(sql, binds);
    return q.next() ? q.money(0) : Money();
}

QString vfGridLabel(data::Connection& conn, const QString& year, const QString& gridId) {
    if (!holdsNumber(year) || !holdsNumber(gridId))
        return {};
    return conn
        .scalar(QStringLiteral("SELECT GRILLE_libelle FROM VF_grilles "
                               "WHERE GRILLE_annee = ? AND GRILLE_id = ?"),
                {numberOf(year), numberOf(gridId)})
        .toString();
}

QString vfYears(data::Connection& conn) {
    data::Query q =
        conn.query(QStringLiteral("SELECT DISTINCT SAISON_annee FROM SAISONS "
                                  "WHERE %1 AND SAISON_annee IS NOT NULL "
                                  "ORDER BY SAISON_annee DESC")
                       .arg(conn.dialect().equalsNoCase(QStringLiteral("SAISON_table"))),
                   {kVf});
    QStringList years;
    while (q.next()) years << QString::number(q.value(0).toLongLong());
    return years.join(u';');
}

QString vfYearsWithGrids(data::Connection& conn) {
    // Every season year is offered, whether it has grids yet or not: the grid window creates them.
    return vfYears(conn);
}

QString vfSeasonOf(data::Connection& conn, const QString& date, QString* season) {
    const QDate d = core::readDate(date);
    if (!d.isValid())
        return {};
    data::Query q =
        conn.query(QStringLiteral("SELECT SAISON_annee, SAISON_saison FROM SAISONS WHERE %1 "
                                  "AND SAISON_date_debut <= ? "
                                  "AND (SAISON_date_fin >= ? OR SAISON_date_fin IS NULL)")
                       .arg(conn.dialect().equalsNoCase(QStringLiteral("SAISON_table"))),
                   {kVf, d, d});
    if (!q.next())
        return {};
    if (season)
        *season = q.text(QStringLiteral("SAISON_saison"));
    return q.isNull(QStringLiteral("SAISON_annee"))
               ? QString()
               : QString::number(q.integer(QStringLiteral("SAISON_annee")));
}

QString vfFormulaLabel(data::Connection& conn, const QString& date, int formulaId) {
    const QString year = vfSeasonOf(conn, date);
    if (year.isEmpty())
        return {};
    return conn
        .scalar(QStringLiteral("SELECT FORMULE_libelle FROM VF_formules "
                               "WHERE FORMULE_annee = ? AND FORMULE_id = ?"),
                {numberOf(year), formulaId})
        .toString();
}

}  // namespace qm::rules
