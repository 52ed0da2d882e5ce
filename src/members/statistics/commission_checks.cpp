#include "members/statistics/commission_checks.h"

#include <QRegularExpression>
#include <tuple>

#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "rules/activity_registry/activity_registry.h"

namespace qm::members::statistics {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

bool wholeNumber(const QString& text, qint64& out) {
    static const QRegularExpression shape(u("^[+-]?\\d{1,9}$"));
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out = 0;
        return true;
    }
    if (!shape.match(t).hasMatch())
        return false;
    out = t.toLongLong();
    return true;
}

}  // namespace

CommissionCheck checkCommissionRow(data::Connection& conn, const CommissionRow& row) {
    CommissionCheck check;
    qint64 id = 0, rank = 0;
    if (!wholeNumber(row.id, id)) {
        check.error = u("Le N° de commission doit être un nombre entier.");
        check.focus = u("COMMISSION_id");
        return check;
    }
    if (!wholeNumber(row.rank, rank)) {
        check.error = u("Le N° de rang doit être un nombre entier.");
        check.focus = u("COMMISSION_rang");
        return check;
    }
    const std::tuple<const char*, QString, const char*> texts[] = {
        {"COMMISSION_libelle", row.label, "Le libellé"},
        {"COMMISSION_activite", row.module, "Le type d'activité"},
        {"COMMISSION_analytique", row.analytic, "Les codes analytiques"}};
    for (const auto& [column, value, caption] : texts) {
        const int size = data::maxTextLength(u("COMMISSIONS"), u(column));
        if (size > 0 && value.trimmed().size() > size) {
            check.error = u("%1 dépasse %2 caractères.").arg(u(caption)).arg(size);
            check.focus = u(column);
            return check;
        }
    }
    const qint64 twins = conn.scalar(u("SELECT COUNT(*) FROM COMMISSIONS WHERE COMMISSION_id = ? "
                                       "AND COMMISSION_rang = ? AND Enr <> ?"),
                                     {id, rank, row.enr})
                             .toLongLong();
    if (twins > 0) {
        check.error = u("La commission %1 a déjà une ligne de rang %2.").arg(id).arg(rank);
        check.focus = u("COMMISSION_rang");
        return check;
    }
    const QString module = row.module.trimmed();
    if (!module.isEmpty()) {
        bool listed = false;
        for (const rules::ActivityDescriptor& a : rules::activities())
            listed = listed || (a.statistics.listed && a.statistics.names.contains(module));
        if (!listed)
            check.notice =
                u("Le type d'activité « %1 » n'est pas repris par les statistiques.").arg(module);
    }
    return check;
}

}  // namespace qm::members::statistics
