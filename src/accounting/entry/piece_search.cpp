#include "accounting/entry/piece_search.h"

#include "accounting/files/accounting_context.h"
#include "activity/sql_names.h"
#include "data/query.h"

namespace qm::accounting {

QList<PieceRow> searchPieces(AccountingContext& context, const QString& criterion) {
    QList<PieceRow> rows;
    data::Connection& conn = context.connection();
    if (!conn.isComptaOpen())
        return rows;
    const activity::SqlNames n(conn.dialect());
    const QString lines = QStringLiteral("ECRITURES");
    const QString remises = QStringLiteral("REMISES");
    auto e = [&](const char* c) { return n.qcol(lines, QString::fromLatin1(c), data::Db::Compta); };
    QString sql =
        QStringLiteral(
            "SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 LEFT JOIN %11 ON %9 = %12 "
            "WHERE %13 = ? AND %2 LIKE ?")
            .arg(e("ECRITURE_date"), e("ECRITURE_compte"), e("ECRITURE_montant"),
                 e("ECRITURE_piece"), e("ECRITURE_libelle"), e("ECRITURE_analytique"),
                 e("ECRITURE_rapprochement"),
                 n.qcol(remises, QStringLiteral("REMISE_date"), data::Db::Compta),
                 n.qcol(lines, QStringLiteral("Enr"), data::Db::Compta))
            .arg(n.table(lines, data::Db::Compta), n.table(remises, data::Db::Compta),
                 n.qcol(remises, QStringLiteral("REMISE_id"), data::Db::Compta),
                 e("ECRITURE_exercice"));
    QVariantList binds{context.code(), QStringLiteral("5%")};
    const QString typed = criterion.trimmed();
    if (!typed.isEmpty()) {
        sql += QStringLiteral(" AND ") + conn.dialect().likeNoCase(e("ECRITURE_piece"));
        binds << QLatin1Char('%') + data::Dialect::escapeLike(typed) + QLatin1Char('%');
    }
    sql += QStringLiteral(" ORDER BY %1, %2, %3")
               .arg(e("ECRITURE_date"), e("ECRITURE_ligne"),
                    n.qcol(lines, QStringLiteral("Enr"), data::Db::Compta));
    data::Query q = conn.query(sql, binds);
    while (q.next()) {
        PieceRow r;
        r.date = data::dateFromStorage(q.value(0));
        r.account = q.value(1).toString();
        r.amount = core::Money::fromRaw(q.value(2).toLongLong());
        r.piece = q.value(3).toString();
        r.label = q.value(4).toString();
        r.analytic = q.value(5).toString();
        r.reconciled = data::dateFromStorage(q.value(6));
        r.remitted = data::dateFromStorage(q.value(7));
        r.enr = q.value(8).toLongLong();
        rows.append(r);
    }
    return rows;
}

}  // namespace qm::accounting
