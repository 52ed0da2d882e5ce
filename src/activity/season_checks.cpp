#include "activity/season_checks.h"

#include <algorithm>

#include "activity/sql_names.h"
#include "core/text.h"
#include "rules/text_helpers.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

const QString kSaisons = QStringLiteral("SAISONS");

int countOf(const QString& text) {
    return int(core::leadingNumber(text));
}

QString ticketWord(int n) {
    return n > 1 ? QStringLiteral(" tickets") : QStringLiteral(" ticket");
}

}  // namespace

SeasonSpan SeasonOfDate(data::Connection& conn, const QDate& date, const QString& code) {
    SeasonSpan span;
    if (!date.isValid())
        return span;
    span.date = date;
    const SqlNames n(conn.dialect());
    data::Query q = conn.query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 AND %1 <= ? AND (%5 >= ? OR %5 IS NULL) "
                       "ORDER BY %6")
            .arg(n.col(kSaisons, QStringLiteral("SAISON_date_debut")),
                 n.col(kSaisons, QStringLiteral("SAISON_annee")), n.table(kSaisons),
                 conn.dialect().equalsNoCase(n.col(kSaisons, QStringLiteral("SAISON_table"))),
                 n.col(kSaisons, QStringLiteral("SAISON_date_fin")),
                 n.col(kSaisons, QStringLiteral("Enr"))),
        {code, date, date});
    if (q.next()) {
        span.start = q.date(QStringLiteral("SAISON_date_debut"));
        if (!q.isNull(QStringLiteral("SAISON_annee")))
            span.year = q.text(QStringLiteral("SAISON_annee"));
    }
    return span;
}

CountCeilings CheckSeasonCounts(const QString& seasonCeiling, const QString& yearCeiling,
                                const QString& takenInSeason, const QString& takenInYear,
                                int productCeiling) {
    CountCeilings c;
    const int ceilings[2] = {productCeiling != 0 ? productCeiling : countOf(seasonCeiling),
                             countOf(yearCeiling)};
    const int taken[2] = {countOf(takenInSeason), countOf(takenInYear)};
    for (int i = 0; i < 2; ++i) {
        if (ceilings[i] == 0)
            continue;
        c.applies[i] = true;
        c.ceiling[i] = ceilings[i];
        c.taken[i] = taken[i];
        c.remaining[i] = ceilings[i] - taken[i];
    }
    return c;
}

TicketLine CheckTicketCeiling(core::Money& total, core::Money unit, int count,
                              CountCeilings& ceilings, bool wantMessage) {
    TicketLine line{count, {}};
    const int i = ceilings.applies[0] ? 0 : (ceilings.applies[1] ? 1 : -1);
    if (count > 0 && i >= 0) {
        const int remaining = ceilings.remaining[i];
        if (remaining <= 0 || count > remaining) {
            line.count = std::max(0, remaining);
            // Only the season's ceiling is told; the year's caps silently.
            if (i == 0 && wantMessage)
                line.message = QStringLiteral("Le plafond a été dépassé.\r\nVous désirez ") +
                               QString::number(count) + ticketWord(count) +
                               QStringLiteral(". Il ne vous reste que ") +
                               QString::number(remaining) + ticketWord(remaining) +
                               QStringLiteral(" !");
        }
        ceilings.remaining[i] -= line.count;
    } else if (count < 0 && i >= 0) {
        // Tickets given back free their place under the ceiling again.
        ceilings.remaining[i] -= count;
        ceilings.taken[i] = std::max(0, ceilings.taken[i] + count);
    }
    if (line.count != 0)
        total += (unit * line.count).rounded(2);
    return line;
}

void CapByAnalyticBudget(AccountingServices& accounting, SharedRules& rules, const QString& code,
                         core::Money& participation, const QString& member, const QString& year,
                         qint64 enr) {
    if (participation.isZero() || code.isEmpty())
        return;
    const AnalyticBudget plan = accounting.PickAnalyticBudget(code);
    const core::Money budget = rules::parseAmountMoney(plan.budget);
    if (!budget.isZero()) {
        const core::Money rest =
            std::max(core::Money(), budget - rules.ceTotalByAnalytic(QString(), year, code, enr));
        participation = std::min(participation, rest);
    }
    const core::Money ceiling = rules::parseAmountMoney(plan.ceiling);
    if (!ceiling.isZero()) {
        const core::Money rest =
            std::max(core::Money(), ceiling - rules.ceTotalByAnalytic(member, year, code, enr));
        participation = std::min(participation, rest);
    }
}

int CountRefundPersons(data::Connection& conn, const QDate& startDate, const QString& member,
                       const QString& year, const QString& code, qint64 enr, qint64 productEnr) {
    bool yearOk = false;
    const int y = year.trimmed().toInt(&yearOk);
    if (!startDate.isValid() || member.isEmpty() || !yearOk || productEnr == 0)
        return 0;
    const SqlNames n(conn.dialect());
    const QString a = QStringLiteral("ACTIVITES");
    const QVariant sum = conn.scalar(
        QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 AND %4 AND %5 = ? AND %6 = 1 AND %7 <> ? "
                       "AND %8 = ?")
            .arg(n.col(a, QStringLiteral("ADULTE_nombre1")), n.table(a),
                 conn.dialect().equalsNoCase(n.col(a, QStringLiteral("ACTIVITE_matricule"))),
                 conn.dialect().equalsNoCase(n.col(a, QStringLiteral("ACTIVITE_table"))),
                 n.col(a, QStringLiteral("ACTIVITE_annee")),
                 n.col(a, QStringLiteral("ACCORD_etat")), n.col(a, QStringLiteral("Enr")),
                 n.col(a, QStringLiteral("ACTIVITE_id"))),
        {member, code, y, enr, productEnr});
    return sum.isNull() ? 0 : int(sum.toDouble());
}

}  // namespace qm::activity

namespace qm::activity {

CountCeilings CheckSeasonCounts(const ui::Panel& sheet, int productCeiling) {
    return CheckSeasonCounts(sheet.text(QStringLiteral("SAISON_nombre_saison")),
                             sheet.text(QStringLiteral("SAISON_nombre_annee")),
                             sheet.text(QStringLiteral("ACTIVITE_nombre_saison")),
                             sheet.text(QStringLiteral("ACTIVITE_nombre_annee")), productCeiling);
}

int CheckTicketCeiling(core::Money& total, core::Money unit, int count, CountCeilings& ceilings,
                       bool showMessage, ui::Panel& sheet) {
    const TicketLine line = CheckTicketCeiling(total, unit, count, ceilings, showMessage);
    if (!line.message.isEmpty())
        if (ui::PanelItem* box = sheet.item(QStringLiteral("MsgBox"))) {
            box->setValue(line.message);
            box->setVisible(true);
        }
    return line.count;
}

}  // namespace qm::activity
