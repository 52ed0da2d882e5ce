#include "activity/balance_columns.h"

#include "activity/sql_names.h"
#include "core/text.h"
#include "data/field_io.h"

namespace qm::activity {

namespace {

const QString kActivites = QStringLiteral("ACTIVITES");
const QString kLines = QStringLiteral("ACTIVITES_reglements");

// (SELECT sum FROM lines WHERE line belongs to the outer row [AND extra]), Null read as 0.
QString lineSum(const SqlNames& n, const QString& column, const QString& extra) {
    const data::Dialect& d = n.dialect();
    QString sql =
        QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = %4")
            .arg(data::sqlNullToZero(d, QStringLiteral("SUM(%1)").arg(n.qcol(kLines, column))),
                 n.table(kLines), n.qcol(kLines, QStringLiteral("REGLEMENT_id")),
                 n.qcol(kActivites, QStringLiteral("Enr")));
    if (!extra.isEmpty())
        sql += QStringLiteral(" AND ") + extra;
    return sql + QLatin1Char(')');
}

rules::SqlFragment build(const data::Dialect& dialect, const QString& code, const QDate& dueDate,
                         bool paidOnly) {
    const SqlNames n(dialect);
    const QString famille = n.qcol(kActivites, QStringLiteral("TOTAL_famille"));
    const QString ce = n.qcol(kActivites, QStringLiteral("TOTAL_ce"));
    const QString total = n.qcol(kActivites, QStringLiteral("TOTAL_total"));
    const QString mode =
        paidOnly ? n.qcol(kLines, QStringLiteral("REGLEMENT_mode")) + QStringLiteral(" IS NOT NULL")
                 : QString();
    rules::SqlFragment f;
    QString paid;
    QString balance;
    switch (balanceRuleFor(code)) {
        case BalanceRule::None:
            paid = QStringLiteral("0");
            balance = QStringLiteral("0");
            break;
        case BalanceRule::CouncilShare:
            paid = lineSum(n, QStringLiteral("REGLEMENT_montant"), mode);
            balance = QStringLiteral("(%1 - %2)").arg(paid, ce);
            break;
        case BalanceRule::FamilyShare:
            paid = lineSum(n, QStringLiteral("REGLEMENT_montant"), mode);
            if (!paidOnly && dueDate.isValid()) {
                const QString notDue =
                    lineSum(n, QStringLiteral("REGLEMENT_echeance_montant"),
                            QStringLiteral("%1 >= ? AND %2 IS NULL")
                                .arg(n.qcol(kLines, QStringLiteral("REGLEMENT_echeance_date")),
                                     n.qcol(kLines, QStringLiteral("REGLEMENT_date"))));
                paid = QStringLiteral("(%1 + %2)").arg(notDue, paid);
            }
            balance = QStringLiteral("(%1 - %2)").arg(famille, paid);
            break;
    }
    f.sql = QStringLiteral(
                "%1 AS REGLEMENT_total, %2 AS REGLEMENT_reste, %3, %4, %5, %2 AS "
                "TOTAL_reste")
                .arg(paid, balance, famille, ce, total);
    // The balance repeats the paid total's subquery: the due date is bound at every place.
    const qsizetype places = f.sql.count(QLatin1Char('?'));
    for (qsizetype i = 0; i < places; ++i) f.binds << dueDate;
    return f;
}

}  // namespace

BalanceRule balanceRuleFor(const QString& code) {
    static const QStringList none = {QStringLiteral("Médiathèque"), QStringLiteral("Mutuelle")};
    static const QStringList council = {QStringLiteral("BAFA"),  QStringLiteral("LS"),
                                        QStringLiteral("CAERE"), QStringLiteral("REMBT"),
                                        QStringLiteral("SJ"),    QStringLiteral("MA"),
                                        QStringLiteral("VF2"),   QStringLiteral("SF2")};
    for (const QString& c : none)
        if (core::equalsNoCase(c, code))
            return BalanceRule::None;
    for (const QString& c : council)
        if (core::equalsNoCase(c, code))
            return BalanceRule::CouncilShare;
    return BalanceRule::FamilyShare;
}

rules::SqlFragment BuildPaymentTotalsColumns(const data::Dialect& dialect, const QString& code,
                                             const QDate& dueDate) {
    return build(dialect, code, dueDate, false);
}

rules::SqlFragment BuildPaymentTotalsColumnsPaid(const data::Dialect& dialect,
                                                 const QString& code) {
    return build(dialect, code, {}, true);
}

void AddTotalsColumns(const data::Dialect& dialect, QList<QStringList>& columnTable, int row) {
    const SqlNames n(dialect);
    const QString expressions[4] = {
        n.col(kActivites, QStringLiteral("TOTAL_famille")),
        data::getDisplayExpression(dialect, QStringLiteral("TOTAL_ce")),
        n.col(kActivites, QStringLiteral("TOTAL_total")),
        QStringLiteral("REGLEMENT_reste"),
    };
    for (int i = 0; i < 4; ++i) {
        QStringList& entries = columnTable[row + i];
        while (entries.size() < 4) entries.append(QString());
        entries[1] = expressions[i];
        entries[3] = expressions[i];
    }
}

QStringList ListActivityTables(data::Connection& conn) {
    const SqlNames n(conn.dialect());
    const QString code = n.col(kActivites, QStringLiteral("ACTIVITE_table"));
    QStringList codes{QString()};
    data::Query q = conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL GROUP BY %1 "
                                              "ORDER BY %1")
                                   .arg(code, n.table(kActivites)));
    while (q.next()) codes.append(q.value(0).toString());
    return codes;
}

}  // namespace qm::activity
