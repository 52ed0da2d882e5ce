#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "core/money.h"

namespace qm::accounting {

class AccountingContext;

// A row of an account's history: a month's totals (above its lines), a line with the running
// balance after it, or the closing "Solde" row.
struct HistoryRow {
    enum class Kind { Month, Line, Total };
    Kind kind = Kind::Line;
    QString month;  // "MM/yyyy"
    qint64 enr = 0;
    QDate date;
    QString journal;
    QString label;
    QString piece;
    core::Money debit;
    core::Money credit;
    QString balance;  // as shown: "1 234,50 Cr"
    QString analytic;
    QString lettering;
    QString type;
};

// A balance as shown: its absolute value in "Standard", a space and "Db" or "Cr"; zero alone.
QString balanceText(core::Money balance);

// Every line of `account` in the working exercice by date and Enr, the running balance after
// each, a total row above each month with the balance at its end, and the closing "Solde" row.
// Empty for an empty account text or an account the exercice does not hold.
QList<HistoryRow> accountHistory(AccountingContext& context, const QString& account);

// The accounts the history offers, "code - label": 0 customers, 1 suppliers, 2 the chart without
// both, 3 all.
QList<std::pair<QString, QString>> historyAccounts(AccountingContext& context, int type);

}  // namespace qm::accounting
