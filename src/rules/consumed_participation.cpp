#include "rules/consumed_participation.h"

#include <cmath>
#include <stdexcept>

#include "core/dates.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/db_support.h"

namespace qm::rules {

using core::Money;

namespace {

// The column as the catalogue spells it, qualified when the caller qualified it.
QString columnRef(const QString& column, const data::ColumnDef& def) {
    const int dot = column.indexOf(u'.');
    if (dot < 0)
        return def.name;
    return data::Catalogue::instance().table(column.left(dot))->name + u'.' + def.name;
}

SqlFragment commonFilter(const data::Dialect& d, const ConsumedFilter& f, bool dateLimit) {
    SqlFragment out;
    out.sql = QStringLiteral(
        "ACTIVITES.ACTIVITE_matricule = ? AND ACTIVITES.ACTIVITE_annee = ? "
        "AND ACTIVITES.ACCORD_etat = 1");
    out.binds = {f.member, numberOf(f.year)};
    const QDate date = core::readDate(f.date);
    if (dateLimit && date.isValid()) {
        out.sql += QStringLiteral(" AND ACTIVITES.ACTIVITE_date_debut <= ?");
        out.binds << date;
    }
    auto addList = [&](const QString& list, const QString& column) {
        const SqlFragment in = BuildInListCondition(d, list, column);
        if (in.isEmpty())
            return;
        out.sql += QStringLiteral(" AND ") + in.sql;
        out.binds += in.binds;
    };
    if (!f.activityCodes.isEmpty())
        addList(f.activityCodes, QStringLiteral("ACTIVITES.ACTIVITE_table"));
    QString analytic = f.analyticCodes;
    if (!f.furtherAnalytic.isEmpty())
        analytic += u',' + f.furtherAnalytic;
    if (!analytic.isEmpty())
        addList(analytic, QStringLiteral("ACTIVITES.ACTIVITE_analytique"));
    if (const qint64 key = numberOf(f.excludedKey); key != 0) {
        out.sql += QStringLiteral(" AND ACTIVITES.Enr <> ?");
        out.binds << key;
    }
    return out;
}

QString personType(const QString& type) {
    if (type.isEmpty() || type == u"C" || type == u"E")
        return type;
    return QStringLiteral("O");
}

bool matches(const data::Query& q, const Person& p) {
    if (q.text(QStringLiteral("PARTICIPANT_nom")) != p.name)
        return false;
    if (!p.firstNames.isEmpty() && q.text(QStringLiteral("PARTICIPANT_prenoms")) != p.firstNames)
        return false;
    const QString type = personType(p.type);
    return type.isEmpty() || q.text(QStringLiteral("PARTICIPANT_type")) == type;
}

const QString kParticipantsJoin = QStringLiteral(
    "ACTIVITES LEFT JOIN ACTIVITES_participants "
    "ON ACTIVITES.Enr = ACTIVITES_participants.PARTICIPANT_id");

}  // namespace

SqlFragment BuildInListCondition(const data::Dialect& dialect, const QString& list,
                                 const QString& column) {
    const data::ColumnDef* def = findColumnAnywhere(column);
    if (!def)
        throw std::invalid_argument("column not in the catalogue: " + column.toStdString());
    const QString ref = columnRef(column, *def);
    const QString test =
        def->caseInsensitive ? dialect.equalsNoCase(ref) : ref + QStringLiteral(" = ?");
    SqlFragment out;
    QStringList tests;
    for (const QString& code : list.split(u',')) {
        if (code.isEmpty())
            continue;
        tests << test;
        out.binds << code;
    }
    if (!tests.isEmpty())
        out.sql = u'(' + tests.join(QStringLiteral(" OR ")) + u')';
    return out;
}

Money ConsumedParticipation(data::Connection& conn, const ConsumedFilter& filter, bool dateLimit) {
    const SqlFragment where = commonFilter(conn.dialect(), filter, dateLimit);
    data::Query q = conn.query(
        QStringLiteral("SELECT SUM(ACTIVITES.TOTAL_ce) FROM ACTIVITES WHERE %1").arg(where.sql),
        where.binds);
    return q.next() ? q.money(0) : Money();
}

Money ConsumedParticipationByPerson(data::Connection& conn, const ConsumedFilter& filter,
                                    const Person& person, bool dateLimit) {
    const SqlFragment where = commonFilter(conn.dialect(), filter, dateLimit);
    data::Query q = conn.query(
        QStringLiteral("SELECT ACTIVITES.Enr AS Enr, ACTIVITES.TOTAL_ce AS TOTAL_ce, "
                       "ACTIVITES.ACTIVITE_participation AS ACTIVITE_participation, "
                       "PARTICIPANT_selection, PARTICIPANT_nom, PARTICIPANT_prenoms, "
                       "PARTICIPANT_type, PARTICIPANT_montant, PARTICIPANT_participation "
                       "FROM %1 WHERE %2 ORDER BY ACTIVITES.Enr")
            .arg(kParticipantsJoin, where.sql),
        where.binds);

    // One registration's rows arrive together; its money is settled when the next one starts.
    Money total;
    qint64 current = -1;
    Money share, personShare;
    bool anyTicked = false;
    auto settle = [&] {
        if (current < 0 || share.isZero())
            return;
        total += (person.name.isEmpty() || !anyTicked) ? share : personShare;
    };
    while (q.next()) {
        const qint64 enr = q.integer(QStringLiteral("Enr"));
        if (enr != current) {
            settle();
            current = enr;
            share = q.money(QStringLiteral("TOTAL_ce"));
            personShare = Money();
            anyTicked = false;
        }
        if (!q.boolean(QStringLiteral("PARTICIPANT_selection")))
            continue;
        anyTicked = true;
        if (person.name.isEmpty() || !matches(q, person))
            continue;
        if (!q.isNull(QStringLiteral("PARTICIPANT_participation"))) {
            personShare += q.money(QStringLiteral("PARTICIPANT_participation"));
        } else {
            const double rate = q.real(QStringLiteral("ACTIVITE_participation"));
            personShare += q.money(QStringLiteral("PARTICIPANT_montant")).times(rate).rounded(2);
        }
    }
    settle();
    return total;
}

int ConsumedCountByPerson(data::Connection& conn, const ConsumedFilter& filter,
                          const Person& person) {
    double total = 0;
    auto add = [&total](const QVariant& units) {
        if (units.isNull())
            return;
        total = std::nearbyint(total + units.toDouble());
    };
    if (person.name.isEmpty()) {
        const SqlFragment where =
            commonFilter(conn.dialect(), filter, numberOf(filter.excludedKey) != 0);
        data::Query q =
            conn.query(QStringLiteral("SELECT ACTIVITES.ADULTE_nombre1 FROM ACTIVITES WHERE %1")
                           .arg(where.sql),
                       where.binds);
        while (q.next()) add(q.value(0));
    } else {
        const SqlFragment where = commonFilter(conn.dialect(), filter, false);
        data::Query q =
            conn.query(QStringLiteral("SELECT ACTIVITES.ADULTE_nombre1 AS ADULTE_nombre1, "
                                      "PARTICIPANT_nom, PARTICIPANT_prenoms, PARTICIPANT_type "
                                      "FROM %1 WHERE %2")
                           .arg(kParticipantsJoin, where.sql),
                       where.binds);
        while (q.next())
            if (matches(q, person))
                add(q.value(QStringLiteral("ADULTE_nombre1")));
    }
    return int(total);
}

Money ceTotalByAnalytic(data::Connection& conn, const QString& member, const QString& year,
                        const QString& analytic2, const QString& excludedKey) {
    if (year.isEmpty() || analytic2.isEmpty())
        return Money();
    const data::Dialect& d = conn.dialect();
    const qint64 key = numberOf(excludedKey);
    QStringList selects;
    QVariantList binds;
    for (const ActivityDescriptor& a : activities()) {
        if (!a.commissionCeiling)
            continue;
        QString sql = QStringLiteral(
                          "SELECT SUM(ACTIVITES.TOTAL_ce) AS total FROM ACTIVITES INNER JOIN %1 "
                          "ON ACTIVITES.ACTIVITE_id = %1.Enr WHERE ACTIVITES.ACTIVITE_annee = ? "
                          "AND %2 = ? AND ACTIVITES.ACCORD_etat = 1 AND %3")
                          .arg(a.productTables.value(0), a.history.commission,
                               d.equalsNoCase(QStringLiteral("ACTIVITES.ACTIVITE_table")));
        binds << numberOf(year) << analytic2 << a.code;
        if (key != 0) {
            sql += QStringLiteral(" AND ACTIVITES.Enr <> ?");
            binds << key;
        }
        if (!member.isEmpty()) {
            sql += QStringLiteral(" AND ACTIVITES.ACTIVITE_matricule = ?");
            binds << member;
        }
        selects << sql;
    }
    data::Query q = conn.query(selects.join(QStringLiteral(" UNION ALL ")), binds);
    Money total;
    while (q.next()) total += q.money(0);
    return total;
}

}  // namespace qm::rules
