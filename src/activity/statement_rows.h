#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "activity/activity_context.h"
#include "core/money.h"
#include "rules/sql_fragment.h"

namespace qm::activity {

// The payments table that closes a registration's statement, as plain rows for the output layer.
struct PaymentScheduleTable {
    QString heading;     // "Règlements" or "REGLEMENTS - " and the caller's text
    QStringList header;  // "N°", "Date échéance", "Montant", "Date règlement", "Montant", "Mode",
                         // "N° Pièce", "Solde"
    QList<QStringList> rows;
    QString state;  // "à Régler", "Soldé", "à Rembourser"
    BalanceState balanceState = BalanceState::Settled;
    core::Money balance;  // the final balance, shown bold
};

struct PaymentScheduleRequest {
    core::Money startingBalance;  // as a rule TOTAL_famille
    bool auditCopy = false;       // the _log tables instead of the live ones
    qint64 registration = 0;
    QString headingText;
    bool modeRequired = false;  // a payment counts only when its line has a mode
    bool councilPays = false;   // the council owes the member: the state reads the other way
};

PaymentScheduleTable PrintPaymentSchedule(data::Connection& conn,
                                          const PaymentScheduleRequest& request);

// The recap of what a member's registrations of some activities cost from the start of the
// current season up to the registration's date.
struct MemberHistoryTable {
    bool printed = false;    // nothing is printed without codes, member or season
    QString heading;         // the title, a line feed, " Année " and the season's year
    QStringList header;      // "Coût adhérent", "Participation", "Cout Total"
    QStringList values;      // currency texts; empty for a Null sum
    bool totalOnly = false;  // FACTURE_cout_activite: only "Cout Total" shows
};

MemberHistoryTable MemberHistoryTotals(ActivityContext& ctx, const QDate& date,
                                       const QString& codes, const QString& member,
                                       const QString& title, QString seasonCode = {},
                                       QString dateColumn = {});

// The condition on OD of the first member status ticked among "actifs", "conciergerie",
// "retraités", "extérieurs", "intérim", "sortis", "suspendus", "préretraités" at `date`, appended
// to `where` (" WHERE " first when `startsWhere` and the condition is empty, " AND " otherwise);
// `where` unchanged when none is ticked.
void BuildMemberStatusFilter(const data::Dialect& dialect, const QSet<QString>& ticked,
                             const QDate& date, rules::SqlFragment& where, bool startsWhere);

}  // namespace qm::activity
