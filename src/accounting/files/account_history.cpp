#include "accounting/files/account_history.h"

#include "accounting/files/accounting_context.h"
#include "activity/sql_names.h"
#include "data/query.h"

namespace qm::accounting {

using core::Money;
using data::Db;

QString balanceText(Money balance) {
    if (balance.isZero())
        return Money().toString(Money::Format::Standard);
    const bool debit = balance > Money();
    return (debit ? balance : -balance).toString(Money::Format::Standard) +
           (debit ? QStringLiteral(" Db") : QStringLiteral(" Cr"));
}

QList<HistoryRow> accountHistory(AccountingContext& context, const QString& account) {
    QList<HistoryRow> rows;
    const QString code = account.trimmed();
    data::Connection& conn = context.connection();
    if (code.isEmpty() || !conn.isComptaOpen())
        return rows;
    const activity::SqlNames n(conn.dialect());
    const QString comptes = QStringLiteral("COMPTES");
    const QString lines = QStringLiteral("ECRITURES");
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                        .arg(n.table(comptes, Db::Compta),
                             n.col(comptes, QStringLiteral("COMPTE_exercice"), Db::Compta),
                             n.col(comptes, QStringLiteral("COMPTE_id"), Db::Compta)),
                    {context.code(), code})
            .toLongLong() == 0)
        return rows;
    auto e = [&](const char* c) { return n.col(lines, QString::fromLatin1(c), Db::Compta); };
    data::Query q = conn.query(
        QStringLiteral(
            "SELECT Enr, %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE %10 = ? AND %11 = ? "
            "ORDER BY %1, Enr")
            .arg(e("ECRITURE_date"), e("ECRITURE_journal"), e("ECRITURE_libelle"),
                 e("ECRITURE_piece"), e("ECRITURE_montant"), e("ECRITURE_analytique"),
                 e("ECRITURE_lettrage"), e("ECRITURE_type"), n.table(lines, Db::Compta))
            .arg(e("ECRITURE_exercice"), e("ECRITURE_compte")),
        {context.code(), code});
    Money balance, totalDebit, totalCredit;
    int monthRow = -1;
    while (q.next()) {
        HistoryRow r;
        r.enr = q.value(0).toLongLong();
        r.date = data::dateFromStorage(q.value(1));
        r.month = r.date.toString(QStringLiteral("MM/yyyy"));
        r.journal = q.value(2).toString();
        r.label = q.value(3).toString();
        r.piece = q.value(4).toString();
        const Money amount = Money::fromRaw(q.value(5).toLongLong());
        (amount > Money() ? r.debit : r.credit) = amount > Money() ? amount : -amount;
        r.analytic = q.value(6).toString();
        r.lettering = q.value(7).toString();
        r.type = q.value(8).toString();
        balance += amount;
        r.balance = balanceText(balance);
        totalDebit += r.debit;
        totalCredit += r.credit;
        if (monthRow < 0 || rows[monthRow].month != r.month) {
            HistoryRow m;
            m.kind = HistoryRow::Kind::Month;
            m.month = r.month;
            rows.append(m);
            monthRow = int(rows.size()) - 1;
        }
        rows[monthRow].debit += r.debit;
        rows[monthRow].credit += r.credit;
        rows[monthRow].balance = r.balance;
        rows.append(r);
    }
    HistoryRow total;
    total.kind = HistoryRow::Kind::Total;
    total.label = QStringLiteral("Solde");
    total.debit = totalDebit;
    total.credit = totalCredit;
    total.balance = balanceText(balance);
    rows.append(total);
    return rows;
}

QList<std::pair<QString, QString>> historyAccounts(AccountingContext& context, int type) {
    QList<std::pair<QString, QString>> list;
    data::Connection& conn = context.connection();
    if (!conn.isComptaOpen())
        return list;
    const activity::SqlNames n(conn.dialect());
    const QString comptes = QStringLiteral("COMPTES");
    auto c = [&](const char* col) { return n.col(comptes, QString::fromLatin1(col), Db::Compta); };
    const QString customer = context.folder().customerRoot.trimmed() + QLatin1Char('%');
    const QString supplier = context.folder().supplierRoot.trimmed() + QLatin1Char('%');
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(c("COMPTE_id"), c("COMPTE_intitule"), n.table(comptes, Db::Compta),
                           c("COMPTE_exercice"));
    QVariantList binds{context.code()};
    switch (type) {
        case 0:
            sql += QStringLiteral(" AND %1 LIKE ? ORDER BY %2")
                       .arg(c("COMPTE_id"), c("COMPTE_intitule"));
            binds << customer;
            break;
        case 1:
            sql += QStringLiteral(" AND %1 LIKE ? ORDER BY %2")
                       .arg(c("COMPTE_id"), c("COMPTE_intitule"));
            binds << supplier;
            break;
        case 2:
            sql += QStringLiteral(" AND %1 NOT LIKE ? AND %1 NOT LIKE ? ORDER BY %1")
                       .arg(c("COMPTE_id"));
            binds << customer << supplier;
            break;
        default:
            sql += QStringLiteral(" ORDER BY %1").arg(c("COMPTE_id"));
            break;
    }
    data::Query q = conn.query(sql, binds);
    while (q.next()) list.append({q.value(0).toString(), q.value(1).toString()});
    return list;
}

}  // namespace qm::accounting
