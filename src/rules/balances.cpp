#include "rules/balances.h"

#include <stdexcept>

#include "core/dates.h"
#include "core/services/clock.h"
#include "core/text.h"
#include "data/connection.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/db_support.h"
#include "rules/text_helpers.h"

namespace qm::rules {

using core::Money;

namespace {

int stateCode(PanelItems& registration) {
    requireItem(registration, QStringLiteral("ACCORD_etat"));
    return int(core::leadingNumber(registration.tag(QStringLiteral("ACCORD_etat"))));
}

Money amountOf(PanelItems& panel, const QString& key) {
    return parseAmountMoney(requireItem(panel, key).text());
}

bool hasAcceptedCancellation(PanelItems& totals) {
    data::FieldSource* date = totals.item(QStringLiteral("ANNULATION_date"));
    return date && core::readDate(date->text()).isValid() &&
           isItemChecked(requireItem(totals, QStringLiteral("ANNULATION_accord")));
}

// The paid amount of the row's registration, as a correlated subquery.
QString paymentsSum(bool paidOnly) {
    return QStringLiteral(
               "(SELECT SUM(ACTIVITES_reglements.REGLEMENT_montant) FROM ACTIVITES_reglements "
               "WHERE ACTIVITES_reglements.REGLEMENT_id = ACTIVITES.Enr%1)")
        .arg(paidOnly ? QStringLiteral(" AND ACTIVITES_reglements.REGLEMENT_mode IS NOT NULL")
                      : QString());
}

QString totalExpression(const QString& total, const QString& factorColumn) {
    const QString column = QStringLiteral("ACTIVITES.") + total;
    if (factorColumn.isEmpty())
        return column;
    const data::ColumnDef& factor = catalogueColumn(QStringLiteral("ACTIVITES"), factorColumn);
    if (!factor.isNumeric())
        throw std::invalid_argument("not a numeric column: " + factorColumn.toStdString());
    // Rounded to the nearest ten-thousandth, halves away from zero, as Money::times rounds the
    // sheets' totals: a product left in floating point would never equal the payments that
    // settle it. The factor is read as an exact decimal so both engines round the same value.
    return QStringLiteral("CAST(ROUND(%1 * CAST(ACTIVITES.%2 AS NUMERIC)) AS BIGINT)")
        .arg(column, factor.name);
}

SqlFragment balanceFilter(const data::Dialect& d, const QString& total, bool includeInProgress,
                          bool paidOnly, const QString& factorColumn) {
    const QString unsettled =
        QStringLiteral("(%1 - %2 <> 0 AND ACTIVITES.ACCORD_etat <> 0)")
            .arg(totalExpression(total, factorColumn), d.nullToZero(paymentsSum(paidOnly)));
    if (!includeInProgress)
        return {unsettled, {}};
    return {QStringLiteral("(ACTIVITES.ACCORD_etat = 0 OR %1)").arg(unsettled), {}};
}

QString countPart(const QVariant& count, const QString& word) {
    if (count.isNull() || !count.isValid())
        return {};
    const qint64 n = count.toLongLong();
    if (n == 0)
        return {};
    return QStringLiteral("%1 %2%3").arg(n).arg(word, n > 1 ? QStringLiteral("s") : QString());
}

}  // namespace

Money familyAmountDue(PanelItems& registration, PanelItems& totals, const QString& reason) {
    if (!reason.isEmpty())
        return Money();
    const int state = stateCode(registration);
    if (totals.exists(QStringLiteral("ANNULATION_date"))) {
        if (state != 1 && state != 3)
            return Money();
        if (hasAcceptedCancellation(totals)) {
            const Money amount = amountOf(totals, QStringLiteral("ANNULATION_cout_activite")) -
                                 amountOf(totals, QStringLiteral("ANNULATION_participation_ce"));
            if (amount > Money() &&
                isItemChecked(requireItem(totals, QStringLiteral("REMISE_par_organisme"))))
                return Money();
            return amount;
        }
        return totals.exists(QStringLiteral("COUT_famille"))
                   ? amountOf(totals, QStringLiteral("COUT_famille"))
                   : amountOf(totals, QStringLiteral("TOTAL_famille"));
    }
    if (state == 2)
        return Money();
    return amountOf(totals, QStringLiteral("TOTAL_famille"));
}

Money ceAmountDue(PanelItems& registration, PanelItems& totals) {
    const int state = stateCode(registration);
    if (state != 1 && state != 3)
        return Money();
    if (hasAcceptedCancellation(totals))
        return amountOf(totals, QStringLiteral("ANNULATION_participation_ce"));
    return totals.exists(QStringLiteral("COUT_ce")) ? amountOf(totals, QStringLiteral("COUT_ce"))
                                                    : amountOf(totals, QStringLiteral("TOTAL_ce"));
}

SqlFragment familyBalanceFilter(const data::Dialect& dialect, bool includeInProgress, bool paidOnly,
                                const QString& totalFactorColumn) {
    return balanceFilter(dialect, QStringLiteral("TOTAL_famille"), includeInProgress, paidOnly,
                         totalFactorColumn);
}

SqlFragment ceBalanceFilter(const data::Dialect& dialect, bool includeInProgress, bool paidOnly,
                            const QString& totalFactorColumn) {
    return balanceFilter(dialect, QStringLiteral("TOTAL_ce"), includeInProgress, paidOnly,
                         totalFactorColumn);
}

SqlFragment registrationTotals(const data::Dialect& dialect, bool council, bool paidOnly,
                               const QString& totalFactorColumn) {
    const QString paid = paymentsSum(paidOnly);
    // The remainder repeats the subquery: an alias cannot be read within its own select list.
    const QString total = totalExpression(
        council ? QStringLiteral("TOTAL_ce") : QStringLiteral("TOTAL_famille"), totalFactorColumn);
    return {QStringLiteral("%1 AS REGLEMENT_total, %2 - %3 AS REGLEMENT_reste")
                .arg(paid, total, dialect.nullToZero(paid)),
            {}};
}

SqlFragment scheduleTotal(const data::Dialect& dialect, QString& dateText,
                          const core::Clock& clock) {
    QDate date = core::readDate(dateText);
    if (!date.isValid()) {
        date = clock.today();
        dateText = core::formatFrenchDate(date);
    }
    const QString due = dialect.nullToZero(QStringLiteral(
        "(SELECT SUM(ACTIVITES_reglements.REGLEMENT_echeance_montant) FROM ACTIVITES_reglements "
        "WHERE ACTIVITES_reglements.REGLEMENT_id = ACTIVITES.Enr "
        "AND ACTIVITES_reglements.REGLEMENT_type = ? "
        "AND ACTIVITES_reglements.REGLEMENT_date IS NULL "
        "AND ACTIVITES_reglements.REGLEMENT_montant = 0 "
        "AND ACTIVITES_reglements.REGLEMENT_compta = 0 "
        "AND ACTIVITES_reglements.REGLEMENT_echeance_date <= ?)"));
    const QString ec = QStringLiteral("EC");
    return {QStringLiteral("CASE WHEN %1 <> 0 THEN %1 ELSE ACTIVITES.TOTAL_famille - %2 END "
                           "AS REGLEMENT_reste")
                .arg(due, dialect.nullToZero(paymentsSum(false))),
            {ec, date, ec, date}};
}

QString totalColumnNames() {
    return QStringLiteral(",TOTAL_famille,TOTAL_ce,TOTAL_total");
}

namespace {

SqlFragment paymentTotalsColumns(const data::Dialect& dialect, const QString& activityCode,
                                 const QDate& dueDate, bool paidOnly) {
    const QString shares = QStringLiteral(
        "ACTIVITES.TOTAL_famille AS TOTAL_famille, ACTIVITES.TOTAL_ce AS TOTAL_ce, "
        "ACTIVITES.TOTAL_total AS TOTAL_total");
    const BalanceSide side = balanceSideOf(activityCode);
    if (side == BalanceSide::None)
        return {QStringLiteral("0 AS REGLEMENT_total, 0 AS REGLEMENT_reste, %1, 0 AS TOTAL_reste")
                    .arg(shares),
                {}};

    const QString all = dialect.nullToZero(paymentsSum(paidOnly));
    QString paid = all;
    QVariantList paidBinds;
    QString remainder;
    if (side == BalanceSide::Council) {
        remainder = QStringLiteral("%1 - ACTIVITES.TOTAL_ce");
    } else {
        if (dueDate.isValid()) {
            // Instalments not yet paid and due on or after the date are not owed at that date.
            paid = QStringLiteral("(%1 + %2)")
                       .arg(dialect.nullToZero(QStringLiteral(
                                "(SELECT SUM(ACTIVITES_reglements.REGLEMENT_echeance_montant) "
                                "FROM ACTIVITES_reglements "
                                "WHERE ACTIVITES_reglements.REGLEMENT_id = ACTIVITES.Enr "
                                "AND ACTIVITES_reglements.REGLEMENT_echeance_date >= ? "
                                "AND ACTIVITES_reglements.REGLEMENT_date IS NULL)")),
                            all);
            paidBinds << dueDate;
        }
        remainder = QStringLiteral("ACTIVITES.TOTAL_famille - %1");
    }
    const QString rest = remainder.arg(paid);
    SqlFragment out;
    out.sql = QStringLiteral("%1 AS REGLEMENT_total, %2 AS REGLEMENT_reste, %3, %2 AS TOTAL_reste")
                  .arg(paid, rest, shares);
    // The paid expression stands three times: as the total and inside both remainders.
    out.binds = paidBinds + paidBinds + paidBinds;
    return out;
}

}  // namespace

SqlFragment BuildPaymentTotalsColumns(const data::Dialect& dialect, const QString& activityCode,
                                      const QDate& dueDate) {
    return paymentTotalsColumns(dialect, activityCode, dueDate, false);
}

SqlFragment BuildPaymentTotalsColumnsPaid(const data::Dialect& dialect,
                                          const QString& activityCode) {
    return paymentTotalsColumns(dialect, activityCode, {}, true);
}

std::optional<Money> periodAllocation(data::Connection& conn, const QString& member,
                                      const QString& year, const QString& enrText,
                                      const QString& dateText) {
    const QDate date = core::readDate(dateText);
    if (member.isEmpty() || year.isEmpty() || !date.isValid())
        return std::nullopt;
    QString sql = QStringLiteral(
        "SELECT SUM(ALLOCATION_n_1) FROM ACTIVITES WHERE ACTIVITE_matricule = ? "
        "AND ACTIVITE_annee = ? AND ACTIVITE_inscription <= ?");
    QVariantList binds{member, numberOf(year), date};
    if (const qint64 enr = numberOf(enrText); enr != 0) {
        sql += QStringLiteral(" AND Enr <> ?");
        binds << enr;
    }
    data::Query q = conn.query(sql, binds);
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.money(0);
}

QString firstCheckedParticipantName(PanelItems& registration) {
    for (int i = 1;; ++i) {
        const QString n = QString::number(i);
        data::FieldSource* check = registration.item(QStringLiteral("AD_check") + n);
        if (!check)
            return {};
        if (isItemChecked(*check))
            return requireItem(registration, QStringLiteral("AD_prenoms") + n).text() + u' ' +
                   requireItem(registration, QStringLiteral("AD_nom") + n).text();
    }
}

QString participantsSummary(const QVariant& adults, const QVariant& children,
                            const QVariant& guests, const QVariant& companions,
                            bool includeCompanions) {
    QStringList parts;
    parts << countPart(adults, QStringLiteral("adulte"))
          << countPart(children, QStringLiteral("enfant"))
          << countPart(guests, QStringLiteral("invité"));
    if (includeCompanions)
        parts << countPart(companions, QStringLiteral("accompagnateur"));
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QString participantsSummary(const data::Query& row, bool includeCompanions) {
    return participantsSummary(
        row.value(QStringLiteral("NOMBRE_adultes")), row.value(QStringLiteral("NOMBRE_enfants")),
        row.value(QStringLiteral("NOMBRE_invites")),
        row.value(QStringLiteral("NOMBRE_accompagnateurs")), includeCompanions);
}

}  // namespace qm::rules
