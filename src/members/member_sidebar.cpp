#include "members/member_sidebar.h"

#include "data/connection.h"
#include "rules/bank_details.h"

namespace qm::members {

QList<qint64> membersWithWrongRibKey(data::Connection& conn) {
    QList<qint64> wrong;
    data::Query q = conn.query(QStringLiteral(
        "SELECT Enr, OD_rib_ets, OD_rib_guichet, OD_rib_compte, OD_rib_cle, OD_rib_hors_france "
        "FROM OD WHERE OD_rib_ets IS NOT NULL ORDER BY Enr"));
    while (q.next()) {
        const QString rib = q.text(QStringLiteral("OD_rib_ets")) +
                            q.text(QStringLiteral("OD_rib_guichet")) +
                            q.text(QStringLiteral("OD_rib_compte"));
        if (!rules::isRibKeyValid(rib, q.text(QStringLiteral("OD_rib_cle")),
                                  q.boolean(QStringLiteral("OD_rib_hors_france"))))
            wrong << q.integer(QStringLiteral("Enr"));
    }
    return wrong;
}

QString wrongRibTitle(int count) {
    return QStringLiteral("%1 RIB erroné(s)").arg(count);
}

QString memberListTitle(const QString& stateCaption, const QString& periodStart) {
    static const QStringList named = {
        QStringLiteral("Actifs"), QStringLiteral("Retraités"), QStringLiteral("Extérieurs"),
        QStringLiteral("Sortis"), QStringLiteral("Suspendus"), QStringLiteral("Pré-retraités")};
    QString title = QStringLiteral("Adhérents");
    if (named.contains(stateCaption))
        title += QStringLiteral(" [") + stateCaption + QLatin1Char(']');
    return title + QStringLiteral(" au ") + periodStart;
}

QString memberNumberFromCell(const QString& cell, bool barcodes) {
    QString n = cell.trimmed();
    if (barcodes && n.size() > 2)
        n = n.mid(1, n.size() - 2);
    return n;
}

}  // namespace qm::members
