#include "rules/season_ceilings.h"

#include <cmath>

#include "core/dates.h"
#include "core/money.h"
#include "data/connection.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/db_support.h"

namespace qm::rules {

using core::Money;

namespace {

struct CeilingSet {
    QString suffix;  // "", "A" or "E"
};

CeilingSet ceilingSetOf(const QString& ceilingClass) {
    if (ceilingClass == u"Enfant")
        return {QStringLiteral("E")};
    if (ceilingClass == u"Adulte")
        return {QStringLiteral("A")};
    return {};
}

const QStringList kCeilingColumns = {
    QStringLiteral("SAISON_nombre_saison"),
    QStringLiteral("SAISON_nombre_annee"),
    QStringLiteral("SAISON_participation_saison"),
    QStringLiteral("SAISON_participation_annee"),
};

// Writes the season's year, label and ceilings; nothing when no season covers the date.
void loadSeason(data::Connection& conn, PanelItems& panel, const QDate& date,
                const QString& activityCode, const CeilingSet& set) {
    QStringList columns;
    for (const QString& c : kCeilingColumns) columns << c + set.suffix;
    const data::Dialect& d = conn.dialect();
    data::Query q =
        conn.query(QStringLiteral("SELECT SAISON_annee, SAISON_saison, %1 FROM SAISONS WHERE %2 "
                                  "AND SAISON_date_debut <= ? "
                                  "AND (SAISON_date_fin >= ? OR SAISON_date_fin IS NULL)")
                       .arg(columns.join(QStringLiteral(", ")),
                            d.equalsNoCase(QStringLiteral("SAISON_table"))),
                   {activityCode, date, date});
    if (!q.next())
        return;
    const QString table = QStringLiteral("SAISONS");
    setTextIfExists(panel, QStringLiteral("ACTIVITE_annee"),
                    typedText(q, table, QStringLiteral("SAISON_annee")));
    setTextIfExists(panel, QStringLiteral("ACTIVITE_saison"),
                    typedText(q, table, QStringLiteral("SAISON_saison")));
    for (int i = 0; i < kCeilingColumns.size(); ++i)
        setTextIfExists(panel, kCeilingColumns[i], typedText(q, table, columns[i]));
}

struct CountingRule {
    QString units;       // per-season units
    QString conditions;  // the rule's own conditions, each after " AND "
    bool participantFilter = true;
    bool ticketJoin = false;
};

// Quantity of one ticket kind, counted only on rows where that kind was sold.
QString unitsWhen(const QString& condition, const QString& quantity) {
    return QStringLiteral("CASE WHEN %1 THEN COALESCE(%2, 0) ELSE 0 END").arg(condition, quantity);
}

CountingRule countingRuleOf(SeasonCount count, const data::Dialect& d, const SqlFragment& extra) {
    CountingRule r;
    switch (count) {
        case SeasonCount::FirstTwoQuantities:
            // Each sum on its own: a season without second quantities still counts the first.
            r.units = QStringLiteral("%1 + %2").arg(
                d.nullToZero(QStringLiteral("SUM(ACTIVITES.ADULTE_nombre1)")),
                d.nullToZero(QStringLiteral("SUM(ACTIVITES.ADULTE_nombre2)")));
            break;
        case SeasonCount::CouncilOrChildTickets:
            // Adults count where the council paid, children where a child ticket was sold; the
            // registration's money once for both.
            r.units = QStringLiteral("SUM(%1 + %2)")
                          .arg(unitsWhen(QStringLiteral("ACTIVITES.TOTAL_ce <> 0"),
                                         QStringLiteral("ACTIVITES.ADULTE_nombre1")),
                               unitsWhen(QStringLiteral("ACTIVITES.ENFANT_ticket1 <> 0"),
                                         QStringLiteral("ACTIVITES.ENFANT_nombre1")));
            r.conditions =
                QStringLiteral(" AND (ACTIVITES.TOTAL_ce <> 0 OR ACTIVITES.ENFANT_ticket1 <> 0)");
            r.participantFilter = false;
            r.ticketJoin = !extra.isEmpty();
            break;
        case SeasonCount::SoldTicketKinds: {
            QStringList units, sold;
            for (const QString& kind :
                 {QStringLiteral("ADULTE_%1%2"), QStringLiteral("ENFANT_%1%2")})
                for (const QString& n : {QStringLiteral("1"), QStringLiteral("2")}) {
                    const QString ticket =
                        QStringLiteral("ACTIVITES.") + kind.arg(QStringLiteral("ticket"), n);
                    const QString quantity =
                        QStringLiteral("ACTIVITES.") + kind.arg(QStringLiteral("nombre"), n);
                    units << unitsWhen(ticket + QStringLiteral(" <> 0"), quantity);
                    sold << ticket + QStringLiteral(" <> 0");
                }
            r.units = QStringLiteral("SUM(%1)").arg(units.join(QStringLiteral(" + ")));
            r.conditions = QStringLiteral(" AND (%1)").arg(sold.join(QStringLiteral(" OR ")));
            r.participantFilter = false;
            break;
        }
        case SeasonCount::ChildQuantity:
            r.units = d.nullToZero(QStringLiteral("SUM(ACTIVITES.ENFANT_nombre1)"));
            break;
        case SeasonCount::AdultAndChildQuantity:
            r.units = QStringLiteral("SUM(%1 + %2)")
                          .arg(d.nullToZero(QStringLiteral("ACTIVITES.ADULTE_nombre1")),
                               d.nullToZero(QStringLiteral("ACTIVITES.ENFANT_nombre1")));
            r.participantFilter = false;
            break;
        case SeasonCount::Registrations:
        case SeasonCount::RefundsByClass:
            r.units = QStringLiteral("COUNT(ACTIVITES.Enr)");
            break;
    }
    return r;
}

}  // namespace

bool loadSeasonCeilings(data::Connection& conn, PanelItems& panel, const QString& formName,
                        const QString& date, const QString& activityCode,
                        const QString& registrationKey,
                        const std::optional<QString>& participantTable, const QString& participant,
                        const QString& ceilingClass, const SqlFragment& extraCondition) {
    RedrawOff redrawOff(panel);
    const QDate day = core::readDate(date);
    if (!day.isValid())
        return false;

    loadSeason(conn, panel, day, activityCode, ceilingSetOf(ceilingClass));

    const QString member = requireItem(panel, QStringLiteral("ACTIVITE_matricule")).text();
    const QString year = requireItem(panel, QStringLiteral("ACTIVITE_annee")).text();
    if (member.isEmpty() || year.isEmpty())
        return false;
    const QString season = requireItem(panel, QStringLiteral("ACTIVITE_saison")).text();

    const data::Dialect& d = conn.dialect();
    const ActivityDescriptor* activity = findActivityByForm(formName);
    const SeasonCount count = activity ? activity->seasonCount : SeasonCount::Registrations;
    const CountingRule rule = countingRuleOf(count, d, extraCondition);
    QString conditions = QStringLiteral(
                             "ACTIVITES.ACTIVITE_matricule = ? AND %1 "
                             "AND ACTIVITES.ACTIVITE_annee = ? AND ACTIVITES.ACCORD_etat = 1 "
                             "AND ACTIVITES.Enr <> ?")
                             .arg(d.equalsNoCase(QStringLiteral("ACTIVITES.ACTIVITE_table")));
    QVariantList binds{member, activityCode, numberOf(year), numberOf(registrationKey)};
    conditions += rule.conditions;

    if (count == SeasonCount::RefundsByClass) {
        if (ceilingClass == u"Enfant" || ceilingClass == u"Adulte") {
            conditions +=
                QStringLiteral(
                    " AND ACTIVITES.ACTIVITE_participantTable %1 ? "
                    "AND ACTIVITES.ACTIVITE_participant = ?")
                    .arg(ceilingClass == u"Enfant" ? QStringLiteral("=") : QStringLiteral("<>"));
            binds << QStringLiteral("ENFANTS") << participant;
        }
    } else if (rule.participantFilter && participantTable) {
        conditions += QStringLiteral(
            " AND ACTIVITES.ACTIVITE_participantTable = ? AND ACTIVITES.ACTIVITE_participant = ?");
        binds << *participantTable << participant;
    }
    QString from = QStringLiteral("ACTIVITES");
    if (rule.ticketJoin) {
        // The extra condition may test columns of the activity's product.
        from += QStringLiteral(" LEFT JOIN %1 ON ACTIVITES.ACTIVITE_id = %1.Enr")
                    .arg(activity->productTables.value(0));
        conditions += QStringLiteral(" AND (%1)").arg(extraCondition.sql);
        binds += extraCondition.binds;
    }

    data::Query q =
        conn.query(QStringLiteral("SELECT %1 AS Expr1, SUM(ACTIVITES.TOTAL_ce) AS Expr2, "
                                  "ACTIVITES.ACTIVITE_saison AS ACTIVITE_saison "
                                  "FROM %2 WHERE %3 GROUP BY ACTIVITES.ACTIVITE_saison")
                       .arg(rule.units, from, conditions),
                   binds);
    qint64 seasonUnits = 0, yearUnits = 0;
    Money seasonMoney, yearMoney;
    while (q.next()) {
        // Quantities are whole: a fractional sum loses its decimals, as the sheets always read it.
        const qint64 units = qint64(std::trunc(q.value(0).toDouble()));
        const Money money = q.money(1);
        if (q.value(2).toString() == season) {
            seasonUnits += units;
            seasonMoney += money;
        }
        yearUnits += units;
        yearMoney += money;
    }
    setTextIfExists(panel, QStringLiteral("ACTIVITE_nombre_saison"), QString::number(seasonUnits));
    setTextIfExists(panel, QStringLiteral("ACTIVITE_nombre_annee"), QString::number(yearUnits));
    setTextIfExists(panel, QStringLiteral("ACTIVITE_participation_saison"),
                    seasonMoney.toString(Money::Format::Currency));
    setTextIfExists(panel, QStringLiteral("ACTIVITE_participation_annee"),
                    yearMoney.toString(Money::Format::Currency));
    return true;
}

}  // namespace qm::rules
