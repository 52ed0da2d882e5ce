#include "rules/payment_modes.h"

#include <stdexcept>

#include "data/connection.h"

namespace qm::rules {

namespace {

// The set picks a column family; only "1" and "2" exist.
QString setSuffix(const QString& set) {
    if (set != u"1" && set != u"2")
        throw std::invalid_argument("payment mode set must be 1 or 2");
    return set;
}

QString choiceText(data::Query& q) {
    QString out;
    while (q.next()) out += u';' + q.value(0).toString();
    return out;
}

}  // namespace

QString paymentModeList(data::Connection& conn) {
    data::Query q =
        conn.query(QStringLiteral("SELECT MODE_id FROM MODES_reglement ORDER BY MODE_id"));
    return choiceText(q);
}

QString paymentModesWithSecondAccount(data::Connection& conn, bool refund) {
    const QString s = refund ? QStringLiteral("2") : QStringLiteral("1");
    data::Query q = conn.query(
        QStringLiteral("SELECT MODE_id FROM MODES_reglement WHERE MODE_compte%1 IS NOT NULL "
                       "AND MODE_intitule%1 IS NOT NULL AND MODE_journal%1 IS NOT NULL")
            .arg(s));
    return choiceText(q);
}

QString paymentModeAccount(data::Connection& conn, const QString& mode, const QString& set,
                           QString* label) {
    const QString s = setSuffix(set);
    data::Query q = conn.query(
        QStringLiteral(
            "SELECT MODE_compte%1, MODE_intitule%1 FROM MODES_reglement WHERE MODE_id = ?")
            .arg(s),
        {mode});
    if (!q.next())
        return {};
    if (label) {
        *label = q.value(1).toString();
        if (label->isEmpty())
            *label = QStringLiteral("X");
    }
    return q.value(0).toString();
}

QString paymentModeJournal(data::Connection& conn, const QString& mode, const QString& set) {
    return conn
        .scalar(QStringLiteral("SELECT MODE_journal%1 FROM MODES_reglement WHERE MODE_id = ?")
                    .arg(setSuffix(set)),
                {mode})
        .toString();
}

bool paymentModeHasAccount(data::Connection& conn, const QString& mode) {
    return !conn.scalar(
                    QStringLiteral("SELECT MODE_compte1 FROM MODES_reglement WHERE MODE_id = ?"),
                    {mode})
                .toString()
                .isEmpty();
}

}  // namespace qm::rules
