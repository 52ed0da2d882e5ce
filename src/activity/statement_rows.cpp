#include "activity/statement_rows.h"

#include "activity/payment_panels.h"
#include "activity/season_checks.h"
#include "activity/sql_names.h"

namespace qm::activity {

using core::Money;

PaymentScheduleTable PrintPaymentSchedule(data::Connection& conn,
                                          const PaymentScheduleRequest& request) {
    PaymentScheduleTable t;
    t.heading = request.headingText.isEmpty()
                    ? QStringLiteral("Règlements")
                    : QStringLiteral("REGLEMENTS - ") + request.headingText;
    t.header = {QStringLiteral("N°"),       QStringLiteral("Date échéance"),
                QStringLiteral("Montant"),  QStringLiteral("Date règlement"),
                QStringLiteral("Montant"),  QStringLiteral("Mode"),
                QStringLiteral("N° Pièce"), QStringLiteral("Solde")};
    const QString suffix = request.auditCopy ? QStringLiteral("_log") : QString();
    const QString a = QStringLiteral("ACTIVITES") + suffix;
    const QString l = QStringLiteral("ACTIVITES_reglements") + suffix;
    const SqlNames n(conn.dialect());
    const QString due = n.qcol(l, QStringLiteral("REGLEMENT_echeance_date"));
    const QString paidOn = n.qcol(l, QStringLiteral("REGLEMENT_date"));
    data::Query q = conn.query(
        QStringLiteral(
            "SELECT %1, %2, %3, %4, %5, %6 FROM %7 INNER JOIN %8 ON %9 = %10 WHERE %9 = ? "
            "ORDER BY CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1, CASE WHEN %3 IS NULL "
            "THEN 0 ELSE 1 END, %3, %11, %12")
            .arg(due, n.qcol(l, QStringLiteral("REGLEMENT_echeance_montant")), paidOn,
                 n.qcol(l, QStringLiteral("REGLEMENT_montant")),
                 n.qcol(l, QStringLiteral("REGLEMENT_mode")),
                 n.qcol(l, QStringLiteral("REGLEMENT_piece")), n.table(a), n.table(l),
                 n.qcol(a, QStringLiteral("Enr")))
            .arg(n.qcol(l, QStringLiteral("REGLEMENT_id")),
                 n.qcol(l, QStringLiteral("REGLEMENT_ligne")),
                 n.qcol(l, QStringLiteral("REGLEMENT_ligne2"))),
        {request.registration});
    Money balance = request.startingBalance;
    int r = 0;
    while (q.next()) {
        const QString mode = q.value(4).toString();
        Money counted;
        if (!q.value(3).isNull() && (!request.modeRequired || !mode.isEmpty()))
            counted = q.money(3);
        balance -= counted;
        t.rows.append({QString::number(++r), shortDate(data::dateFromStorage(q.value(0))),
                       q.value(1).isNull() ? QString() : currencyText(q.money(1)),
                       shortDate(data::dateFromStorage(q.value(2))),
                       counted.isZero() ? QString() : currencyText(counted), mode,
                       q.value(5).toString(), currencyText(balance)});
    }
    t.balance = balance;
    t.balanceState = balanceStateOf(request.councilPays ? -balance : balance);
    t.state = t.balanceState == BalanceState::Owed       ? QStringLiteral("à Régler")
              : t.balanceState == BalanceState::ToRefund ? QStringLiteral("à Rembourser")
                                                         : QStringLiteral("Soldé");
    return t;
}

MemberHistoryTable MemberHistoryTotals(ActivityContext& ctx, const QDate& date,
                                       const QString& codes, const QString& member,
                                       const QString& title, QString seasonCode,
                                       QString dateColumn) {
    MemberHistoryTable t;
    QStringList list;
    for (const QString& c : codes.split(QLatin1Char(',')))
        if (!c.trimmed().isEmpty())
            list << c.trimmed();
    if (list.isEmpty() || member.isEmpty())
        return t;
    if (seasonCode.isEmpty())
        seasonCode = list.first();
    const SeasonSpan season = SeasonOfDate(ctx.conn, date, seasonCode);
    if (!season.found())
        return t;
    if (dateColumn.isEmpty())
        dateColumn = QStringLiteral("ACTIVITE_date_debut");
    const QString a = QStringLiteral("ACTIVITES");
    const SqlNames n(ctx.conn.dialect());
    const data::Dialect& d = ctx.conn.dialect();
    QStringList codeTests;
    QVariantList binds{member, season.start, date};
    for (const QString& c : list) {
        codeTests << d.equalsNoCase(n.col(a, QStringLiteral("ACTIVITE_table")));
        binds << c;
    }
    data::Query q = ctx.conn.query(
        QStringLiteral("SELECT SUM(%1), SUM(%2), SUM(%3) FROM %4 WHERE %5 AND %6 >= ? AND %6 <= ? "
                       "AND (%7)")
            .arg(n.col(a, QStringLiteral("TOTAL_famille")), n.col(a, QStringLiteral("TOTAL_ce")),
                 n.col(a, QStringLiteral("TOTAL_total")), n.table(a),
                 d.equalsNoCase(n.col(a, QStringLiteral("ACTIVITE_matricule"))),
                 n.col(a, dateColumn), codeTests.join(QStringLiteral(" OR "))),
        binds);
    t.printed = true;
    t.heading = title + QStringLiteral("\n Année ") + season.year;
    t.header = {QStringLiteral("Coût adhérent"), QStringLiteral("Participation"),
                QStringLiteral("Cout Total")};
    t.totalOnly = ctx.settings.statementTotalOnly;
    q.next();
    for (int i = 0; i < 3; ++i)
        t.values << (q.value(i).isNull() ? QString() : currencyText(q.money(i)));
    return t;
}

void BuildMemberStatusFilter(const data::Dialect& dialect, const QSet<QString>& ticked,
                             const QDate& date, rules::SqlFragment& where, bool startsWhere) {
    static const QStringList order = {QStringLiteral("actifs"),    QStringLiteral("conciergerie"),
                                      QStringLiteral("retraités"), QStringLiteral("extérieurs"),
                                      QStringLiteral("intérim"),   QStringLiteral("sortis"),
                                      QStringLiteral("suspendus"), QStringLiteral("préretraités")};
    QString status;
    for (const QString& s : order)
        if (ticked.contains(s)) {
            status = s;
            break;
        }
    if (status.isEmpty())
        return;
    const SqlNames n(dialect);
    auto c = [&](const char* column) {
        return n.col(QStringLiteral("OD"), QString::fromLatin1(column));
    };
    QStringList parts;
    QVariantList binds;
    auto nullOrAfter = [&](const char* column) {
        parts << QStringLiteral("(%1 IS NULL OR %1 > ?)").arg(c(column));
        binds << date;
    };
    auto onOrBefore = [&](const char* column) {
        parts << QStringLiteral("%1 <= ?").arg(c(column));
        binds << date;
    };
    auto notSet = [&](const char* column) { parts << QStringLiteral("%1 <> 1").arg(c(column)); };
    auto isSet = [&](const char* column) { parts << QStringLiteral("%1 = 1").arg(c(column)); };
    auto notBarred = [&] {
        parts << QStringLiteral("(%1 = 0 OR %2 IS NULL OR %2 > ?)")
                     .arg(c("OD_activite_exclus"), c("OD_activite_exclus_date"));
        binds << date;
    };
    if (status == QStringLiteral("actifs")) {
        nullOrAfter("OD_sortie_date");
        notBarred();
        nullOrAfter("OD_date_retraite");
        notSet("OD_exterieur");
        notSet("OD_interim");
        parts << QStringLiteral("(%1 IS NULL OR %1 <= ?)").arg(c("OD_date_entree"));
        binds << date;
        nullOrAfter("OD_date_preretraite");
    } else if (status == QStringLiteral("conciergerie")) {
        isSet("OD_conciergerie");
    } else {
        auto entered = [&] {
            parts << QStringLiteral("(%1 IS NULL OR %1 <= ?)").arg(c("OD_date_entree"));
            binds << date;
        };
        if (status == QStringLiteral("retraités")) {
            onOrBefore("OD_date_retraite");
            notSet("OD_exterieur");
            notSet("OD_interim");
            entered();
        } else if (status == QStringLiteral("extérieurs") || status == QStringLiteral("intérim")) {
            isSet(status == QStringLiteral("intérim") ? "OD_interim" : "OD_exterieur");
            entered();
            nullOrAfter("OD_sortie_date");
            notBarred();
        } else if (status == QStringLiteral("sortis")) {
            onOrBefore("OD_sortie_date");
            entered();
        } else if (status == QStringLiteral("suspendus")) {
            isSet("OD_activite_exclus");
            onOrBefore("OD_activite_exclus_date");
            entered();
            nullOrAfter("OD_sortie_date");
        } else {  // préretraités
            onOrBefore("OD_date_preretraite");
            notSet("OD_exterieur");
            notSet("OD_interim");
            entered();
            nullOrAfter("OD_date_retraite");
        }
    }
    if (where.sql.isEmpty()) {
        if (startsWhere)
            where.sql = QStringLiteral(" WHERE ");
    } else {
        where.sql += QStringLiteral(" AND ");
    }
    where.sql += parts.join(QStringLiteral(" AND "));
    where.binds += binds;
}

}  // namespace qm::activity
