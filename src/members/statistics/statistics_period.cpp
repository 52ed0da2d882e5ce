#include "members/statistics/statistics_period.h"

#include "activity/sql_names.h"
#include "core/dates.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/query.h"
#include "rules/settings_reads.h"

namespace qm::members::statistics {

ActivitiesPeriod activitiesPeriod(data::Connection& conn) {
    ActivitiesPeriod p;
    p.from = core::readDate(rules::getLicenceSetting(conn, QStringLiteral("ACTIVITES_date_debut")));
    p.to = core::readDate(rules::getLicenceSetting(conn, QStringLiteral("ACTIVITES_date_fin")));
    if (p.from.isValid() && p.to.isValid())
        return p;
    const QString year = rules::getLicenceSetting(conn, QStringLiteral("COMPTA_dossier"));
    if (year.isEmpty())
        return p;
    const activity::SqlNames n(conn.dialect());
    const QString t = QStringLiteral("DOSSIERS");
    auto c = [&](const char* column) {
        return n.col(t, QString::fromLatin1(column), data::Db::Compta);
    };
    try {
        data::Query q = conn.query(
            QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                .arg(c("DOSSIER_date_debut"), c("DOSSIER_date_fin"), c("DOSSIER_chevauchement"),
                     n.table(t, data::Db::Compta), c("DOSSIER_exercice")),
            {year});
        if (q.next()) {
            if (!p.from.isValid())
                p.from = data::dateFromStorage(q.value(0));
            if (!p.to.isValid() && data::dateFromStorage(q.value(1)).isValid())
                p.to = data::dateFromStorage(q.value(1)).addMonths(q.value(2).toInt());
        }
    } catch (const data::DbError&) {
        // No accounting files: the period stays to be typed.
    }
    return p;
}

}  // namespace qm::members::statistics
