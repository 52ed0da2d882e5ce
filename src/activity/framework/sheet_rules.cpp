#include "activity/framework/sheet_rules.h"

#include "activity/activity_context.h"
#include "activity/sql_names.h"
#include "data/connection.h"

namespace qm::activity::framework {

QList<QPair<qint64, QString>> SheetRules::dropDown(ActivityContext& ctx, const QString& key,
                                                   const Registration& r) {
    QList<QPair<qint64, QString>> entries;
    for (const SheetField& field : sheet_.fields) {
        if (field.kind != SheetField::Kind::Recorded || field.column != key)
            continue;
        // The values already recorded on the activity's registrations, once each, in order.
        const SqlNames n(ctx.conn.dialect());
        const QString acts = QStringLiteral("ACTIVITES");
        const QString value = n.col(acts, field.column);
        data::Query q = ctx.conn.query(
            QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? AND %1 IS NOT NULL ORDER BY %1")
                .arg(value, n.table(acts), n.col(acts, QStringLiteral("ACTIVITE_table"))),
            {sheet_.code});
        while (q.next())
            if (const QString text = q.value(0).toString(); !text.isEmpty())
                entries.append({0, text});
        return entries;
    }
    const bool formula = sheet_.hasFormula && key == sheet_.formula.column;
    if (!formula && key != sheet_.product.column)
        return entries;
    const ProductSource& src = formula ? sheet_.formula : sheet_.product;
    if (formula && !r.product.isValid())
        return entries;
    const SqlNames n(ctx.conn.dialect());
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3")
                      .arg(n.col(src.table, QStringLiteral("Enr")),
                           n.col(src.table, src.labelColumn), n.table(src.table));
    QVariantList binds;
    if (formula) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(n.col(src.table, src.parentColumn));
        binds << r.product.enr;
    }
    sql += QStringLiteral(" ORDER BY %1, %2")
               .arg(n.col(src.table, src.labelColumn), n.col(src.table, QStringLiteral("Enr")));
    data::Query q = ctx.conn.query(sql, binds);
    while (q.next()) entries.append({q.value(0).toLongLong(), q.value(1).toString()});
    return entries;
}

QString SheetRules::label(const Registration& r) const {
    return r.memberName + QStringLiteral(" - ") + sheet_.caption + QLatin1Char(' ') +
           r.product.text(sheet_.product.labelColumn);
}

std::unique_ptr<SheetRules> makeSheetRules(const QString& code) {
    std::unique_ptr<ActivityRules> rules = makeActivityRules(code);
    if (auto* sheet = dynamic_cast<SheetRules*>(rules.get())) {
        rules.release();
        return std::unique_ptr<SheetRules>(sheet);
    }
    return nullptr;
}

}  // namespace qm::activity::framework
