#include "accounting/reports/report_filter.h"

#include "core/dates.h"

namespace qm::accounting::reports {

namespace {

QDate readPanelDate(const QString& text, const QDate& today) {
    if (text.trimmed().isEmpty())
        return {};
    return core::readDate(text.trimmed(), today);
}

}  // namespace

NormalisedOptions normaliseOptions(const ReportOptions& options, NoTypePolicy policy,
                                   const QDate& today) {
    NormalisedOptions n;
    n.from = readPanelDate(options.date1, today);
    n.to = readPanelDate(options.date2, today);
    n.date1 = n.from.isValid() ? core::formatFrenchDate(n.from) : QString();
    n.date2 = n.to.isValid() ? core::formatFrenchDate(n.to) : QString();
    n.draft = options.draft;
    n.validated = options.validated;
    if (!n.draft && !n.validated) {
        n.validated = true;
        if (policy == NoTypePolicy::BothTicked)
            n.draft = true;
    }
    return n;
}

Where& Where::add(const SqlFragment& condition) {
    if (!condition.sql.isEmpty()) {
        parts_ << condition.sql;
        binds_ << condition.binds;
    }
    return *this;
}

Where& Where::add(const QString& sql, const QVariantList& binds) {
    return add(SqlFragment{sql, binds});
}

QString Where::andSql() const {
    QString s;
    for (const QString& p : parts_) s += QStringLiteral(" AND ") + p;
    return s;
}

QString Where::sql() const {
    return parts_.join(QStringLiteral(" AND "));
}

SqlFragment periodCondition(const QString& column, const QDate& from, const QDate& to) {
    if (from.isValid() && to.isValid())
        return {QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(column), {from, to}};
    if (from.isValid())
        return {QStringLiteral("%1 >= ?").arg(column), {from}};
    if (to.isValid())
        return {QStringLiteral("%1 <= ?").arg(column), {to}};
    return {};
}

SqlFragment entryTypeCondition(const QString& column, bool draft, bool validated) {
    if (draft == validated)
        return {};
    if (draft)
        return {QStringLiteral("%1 = ?").arg(column), {QStringLiteral("B")}};
    return {QStringLiteral("%1 IN (?, ?)").arg(column), {QStringLiteral("G"), QStringLiteral("V")}};
}

SqlFragment codeRangeCondition(const QString& column, const QString& first, const QString& last) {
    const QString a = first.trimmed();
    const QString b = last.trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        return {QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(column), {a, b}};
    if (!a.isEmpty())
        return {QStringLiteral("%1 = ?").arg(column), {a}};
    if (!b.isEmpty())
        return {QStringLiteral("%1 <= ?").arg(column), {b}};
    return {};
}

SqlFragment equalityRangeCondition(const QString& column, const QString& first,
                                   const QString& last) {
    const QString a = first.trimmed();
    const QString b = last.trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        return {QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(column), {a, b}};
    if (!a.isEmpty() || !b.isEmpty())
        return {QStringLiteral("%1 = ?").arg(column), {a.isEmpty() ? b : a}};
    return {};
}

SqlFragment accountKindCondition(AccountKind kind, const QString& prefix) {
    switch (kind) {
        case AccountKind::General:
            return {QStringLiteral("%1COMPTE_fournisseur = ? AND %1COMPTE_client = ?").arg(prefix),
                    {0, 0}};
        case AccountKind::Suppliers:
            return {QStringLiteral("%1COMPTE_fournisseur = ?").arg(prefix), {1}};
        case AccountKind::Customers:
            return {QStringLiteral("%1COMPTE_client = ?").arg(prefix), {1}};
        case AccountKind::None:
            break;
    }
    return {};
}

QString entryTypeLine(bool draft, bool validated) {
    if (draft && validated)
        return QStringLiteral("Toutes les écritures");
    if (draft)
        return QStringLiteral("Uniquement les écritures de brouillard");
    if (validated)
        return QStringLiteral("Uniquement les écritures validées");
    return {};
}

QString periodLine(const QString& date1, const QString& date2, const QDate& today) {
    if (date1.trimmed().isEmpty() && date2.trimmed().isEmpty())
        return {};
    const QDate a = readPanelDate(date1, today);
    const QDate b = readPanelDate(date2, today);
    if (!a.isValid() && !b.isValid())
        return QStringLiteral("Toutes les dates saisies");
    QString line;
    if (a.isValid())
        line = QStringLiteral("du ") + core::formatFrenchDate(a);
    if (b.isValid())
        line += QStringLiteral(" au ") + core::formatFrenchDate(b);
    return line.trimmed();
}

QString rangeLine(const QString& first, const QString& last, bool journals) {
    if (first.trimmed().isEmpty() && last.trimmed().isEmpty())
        return journals ? QStringLiteral("Tous les journaux") : QStringLiteral("Tous les comptes");
    QString line;
    if (!first.trimmed().isEmpty())
        line = QStringLiteral("du ") + first.trimmed();
    if (!last.trimmed().isEmpty())
        line += QStringLiteral(" au ") + last.trimmed();
    return line.trimmed();
}

}  // namespace qm::accounting::reports
