#include "members/member_years.h"

#include "core/dates.h"
#include "data/connection.h"
#include "rules/db_support.h"
#include "rules/family.h"

namespace qm::members {

MemberYears memberYears(data::Connection& conn, const core::Clock& clock,
                        const QDate& periodStart) {
    MemberYears y;
    y.periodStart = periodStart;
    const QString d = core::formatFrenchDate(periodStart);
    y.reference = rules::referenceYearForDate(conn, clock, d);
    if (y.reference.isEmpty())
        return y;
    data::Query q = conn.query(
        QStringLiteral("SELECT REFERENCE_date_debut, REFERENCE_date_fin FROM REFERENCES_ir "
                       "WHERE REFERENCE_annee = ?"),
        {rules::numberOf(y.reference)});
    if (q.next()) {
        y.referenceFrom = q.date(QStringLiteral("REFERENCE_date_debut"));
        y.referenceTo = q.date(QStringLiteral("REFERENCE_date_fin"));
    }
    y.income = rules::referenceYearByStart(conn, clock, d);
    if (y.income.isEmpty())
        y.income = y.reference;
    return y;
}

QString laterReferenceYear(data::Connection& conn, const QDate& periodStart, const QString& year) {
    if (!periodStart.isValid())
        return {};
    data::Query q = conn.query(
        QStringLiteral("SELECT REFERENCE_annee FROM REFERENCES_ir WHERE REFERENCE_annee2 <> 0 "
                       "AND REFERENCE_annee <> ? AND REFERENCE_date_debut > ? "
                       "ORDER BY REFERENCE_date_debut DESC"),
        {rules::numberOf(year), periodStart});
    if (!q.next())
        return {};
    return q.text(QStringLiteral("REFERENCE_annee")).trimmed();
}

}  // namespace qm::members
