#include "rules/working_days.h"

#include <QSet>

#include "core/dates.h"
#include "data/connection.h"
#include "rules/db_support.h"
#include "rules/public_holidays.h"

namespace qm::rules {

int workingDaysBetween(data::Connection& conn, const QString& from, const QString& to) {
    const QDate first = core::readDate(from);
    const QDate last = core::readDate(to);
    if (!first.isValid() || !last.isValid())
        return 0;
    QSet<QDate> holidays;
    data::Query q = conn.query(QStringLiteral("SELECT JOUR_FERIE_date FROM JOURS_FERIES"));
    while (q.next()) holidays.insert(q.date(QStringLiteral("JOUR_FERIE_date")));
    return workingDaysBetween(first, last, holidays);
}

}  // namespace qm::rules
