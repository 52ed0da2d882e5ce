#include "payments/allocation.h"

#include <cmath>

#include "core/services/status_service.h"
#include "data/connection.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/balances.h"
#include "rules/expression.h"
#include "rules/member_history.h"

namespace qm::payments {

namespace {

// The registration's paid amount, as the balance condition counts it.
QString paidSum(const data::Dialect& d, bool cashedOnly) {
    return d.nullToZero(
        QStringLiteral(
            "(SELECT SUM(ACTIVITES_reglements.REGLEMENT_montant) FROM ACTIVITES_reglements "
            "WHERE ACTIVITES_reglements.REGLEMENT_id = ACTIVITES.Enr%1)")
            .arg(cashedOnly ? QStringLiteral(" AND ACTIVITES_reglements.REGLEMENT_mode IS NOT NULL")
                            : QString()));
}

rules::SqlFragment balanceCondition(const data::Dialect& d, const rules::AllocationCandidates& a,
                                    const AllocationFilter& f) {
    if (a.council)
        return rules::ceBalanceFilter(d, f.includePending, f.cashedOnly);
    if (a.familyFactor.isEmpty())
        return rules::familyBalanceFilter(d, f.includePending, f.cashedOnly);
    const QString unsettled =
        QStringLiteral("(ACTIVITES.TOTAL_famille * %1 - %2 <> 0 AND ACTIVITES.ACCORD_etat <> 0)")
            .arg(a.familyFactor, paidSum(d, f.cashedOnly));
    if (!f.includePending)
        return {unsettled, {}};
    return {QStringLiteral("(ACTIVITES.ACCORD_etat = 0 OR %1)").arg(unsettled), {}};
}

}  // namespace

QList<AllocationCandidate> LoadAllocationCandidates(data::Connection& conn,
                                                    const AllocationFilter& filter,
                                                    core::StatusService* status) {
    QList<AllocationCandidate> out;
    if (filter.members.isEmpty())
        return out;
    const data::Dialect& d = conn.dialect();
    if (status)
        status->showProgress(0, QStringLiteral("Requête en cours"));
    const QStringList codes = rules::ListActivityTables(conn);
    QStringList selects;
    QVariantList binds;
    QStringList memberMarks;
    for (int i = 0; i < filter.members.size(); ++i) memberMarks << QStringLiteral("?");
    QList<bool> councilPays;
    for (int i = 0; i < codes.size(); ++i) {
        if (status)
            status->showProgress(int(std::nearbyint(100.0 / codes.size() * (i + 1))));
        const rules::ActivityDescriptor* activity = rules::findActivity(codes[i]);
        if (!activity || !activity->allocation.listed)
            continue;
        const rules::AllocationCandidates& a = activity->allocation;
        if (a.cashBasisOnly && !filter.cashBasis)
            continue;
        if (!a.presentTable.isEmpty() && !conn.tableExists(a.presentTable))
            continue;
        const rules::SqlFragment paid = rules::BuildPaymentTotalsColumnsPaid(d, codes[i]);
        const rules::SqlFragment balance = balanceCondition(d, a, filter);
        QString where = QStringLiteral("ACTIVITES.ACTIVITE_table = ?");
        if (!a.condition.isEmpty())
            where += QStringLiteral(" AND (%1)").arg(a.condition);
        where += QStringLiteral(" AND (%1) AND ACTIVITES.ACTIVITE_matricule IN (%2)")
                     .arg(balance.sql, memberMarks.join(u','));
        QStringList accounts = a.accounts;
        while (accounts.size() < 6) accounts << QStringLiteral("''");
        selects << QStringLiteral(
                       "SELECT %1 AS groupe, %2 AS libelle, %3, %4 AS date_debut, %5 AS date_fin, "
                       "ACTIVITES.Enr AS Enr, ACTIVITES.ACTIVITE_matricule AS ACTIVITE_matricule, "
                       "%6 AS organisme_compte, %7 AS organisme_intitule, %8 AS reserve, "
                       "%9 AS produit_compte, %10 AS produit_intitule, %11 AS analytique, "
                       "%12 AS council FROM ACTIVITES%13 WHERE %14")
                       .arg(data::Dialect::literal(a.group), rules::composeRecapPieces(d, a.label),
                            paid.sql,
                            a.dateStart.isEmpty() ? QStringLiteral("CAST(NULL AS DATE)")
                                                  : a.dateStart,
                            a.dateEnd.isEmpty() ? QStringLiteral("CAST(NULL AS DATE)") : a.dateEnd,
                            accounts[0], accounts[1], accounts[2], accounts[3], accounts[4],
                            accounts[5], a.council ? QStringLiteral("1") : QStringLiteral("0"),
                            a.joins, where);
        binds << paid.binds << codes[i] << balance.binds;
        for (const QString& m : filter.members) binds << m;
    }
    if (selects.isEmpty())
        return out;
    data::Query q = conn.query(selects.join(QStringLiteral(" UNION ALL ")), binds);
    while (q.next()) {
        AllocationCandidate c;
        c.group = q.value(0).toString();
        c.label = q.value(1).toString();
        c.paid = q.money(2);
        c.family = q.money(4);
        c.council = q.money(5);
        c.total = q.money(6);
        c.rest = q.money(7);
        c.dateStart = q.value(8);
        c.dateEnd = q.value(9);
        c.enr = q.value(10).toLongLong();
        c.member = q.value(11).toString();
        c.bodyAccount = q.value(12).toString();
        c.bodyLabel = q.value(13).toString();
        c.productAccount = q.value(15).toString();
        c.productLabel = q.value(16).toString();
        c.analytic = q.value(17).toString();
        c.councilPays = q.value(18).toLongLong() != 0;
        out.append(c);
    }
    return out;
}

QString memberOfPickerEntry(const QString& entry) {
    const qsizetype arrow = entry.indexOf(QStringLiteral("->"));
    return arrow < 0 ? QString() : entry.mid(arrow + 3).trimmed();
}

void AllocationGrid::load(const QList<AllocationCandidate>& candidates) {
    rows_.clear();
    for (const AllocationCandidate& c : candidates)
        if (!c.rest.isZero())
            rows_.append({c, false, Money()});
}

void AllocationGrid::setTicked(int row, bool ticked) {
    Row& r = rows_[row];
    r.ticked = ticked;
    r.allocation = ticked ? r.candidate.rest : Money();
}

void AllocationGrid::setAllocation(int row, const QString& typed) {
    rows_[row].allocation = rules::evalMoneyExpression(typed.trimmed());
}

Money AllocationGrid::totalRest() const {
    Money sum;
    for (const Row& r : rows_) sum += r.candidate.rest;
    return sum;
}

Money AllocationGrid::totalAllocated() const {
    Money sum;
    for (const Row& r : rows_) sum += r.allocation;
    return sum;
}

Money AllocationGrid::totalBalance() const {
    Money sum;
    for (const Row& r : rows_)
        if (!r.allocation.isZero())
            sum += r.balance();
    return sum;
}

QString AllocationGrid::proposedLabel() const {
    QString label;
    for (const Row& r : rows_) {
        if (r.allocation.isZero() || label.contains(r.candidate.group))
            continue;
        label += (label.isEmpty() ? QString() : QStringLiteral("/")) + r.candidate.group;
    }
    return label;
}

}  // namespace qm::payments
