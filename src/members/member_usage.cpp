#include "members/member_usage.h"

#include <QStringList>

#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/db_error.h"

namespace qm::members {

namespace {

int countRows(data::Connection& conn, const char* table, const char* column,
              const QString& number) {
    // Member numbers compare without case, as the unique index of OD does.
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                    .arg(QString::fromLatin1(table),
                         conn.dialect().equalsNoCase(QString::fromLatin1(column))),
                {number})
        .toInt();
}

}  // namespace

MemberUsage memberNumberUsage(data::Connection& conn, const QString& number) {
    MemberUsage u;
    if (number.trimmed().isEmpty())
        return u;
    u.spouses = countRows(conn, "CONJOINTS", "CONJOINT_matricule", number);
    u.children = countRows(conn, "ENFANTS", "ENFANT_matricule", number);
    u.incomes = countRows(conn, "REVENUS", "REVENU_matricule", number);
    u.registrations = countRows(conn, "ACTIVITES", "ACTIVITE_matricule", number);
    u.tillLines = countRows(conn, "CAISSES", "CAISSE_matricule", number);
    if (conn.tableExists(QStringLiteral("RESTAURANTS_pointage")))
        u.meals = countRows(conn, "RESTAURANTS_pointage", "RESTAURANT_matricule", number);
    return u;
}

QString usageRefusal(const MemberUsage& u, const QString& number, bool deletion) {
    if (!u.any())
        return {};
    QStringList uses;
    if (u.registrations)
        uses << QStringLiteral("%1 inscription(s)").arg(u.registrations);
    if (u.spouses)
        uses << QStringLiteral("%1 conjoint(s)").arg(u.spouses);
    if (u.children)
        uses << QStringLiteral("%1 enfant(s)").arg(u.children);
    if (u.incomes)
        uses << QStringLiteral("%1 revenu(s)").arg(u.incomes);
    if (u.tillLines)
        uses << QStringLiteral("%1 ligne(s) de caisse").arg(u.tillLines);
    if (u.meals)
        uses << QStringLiteral("%1 pointage(s) de repas").arg(u.meals);
    return (deletion ? QStringLiteral("L'adhérent %1 ne peut pas être supprimé : il est encore "
                                      "utilisé par ")
                     : QStringLiteral("La référence %1 ne peut pas être modifiée : elle est "
                                      "encore utilisée par "))
               .arg(number) +
           uses.join(QStringLiteral(", ")) + QStringLiteral(".");
}

bool deleteMember(data::Connection& conn, core::MessageService& messages, qint64 enr,
                  const QString& title) {
    const QVariant number =
        conn.scalar(QStringLiteral("SELECT OD_matricule FROM OD WHERE Enr = ?"), {enr});
    if (!number.isValid())
        return false;
    const QString refusal =
        usageRefusal(memberNumberUsage(conn, number.toString()), number.toString(), true);
    if (!refusal.isEmpty()) {
        messages.timedMsgBox(refusal, core::MsgKind::Ok, core::MsgAnswer::Ok, title, 30);
        return false;
    }
    try {
        data::Transaction tx = conn.transaction();
        conn.exec(QStringLiteral("DELETE FROM OD WHERE Enr = ?"), {enr});
        tx.commit();
    } catch (const data::DbError& e) {
        messages.timedMsgBox(e.message(), core::MsgKind::Ok, core::MsgAnswer::Ok, title, 30);
        return false;
    }
    return true;
}

}  // namespace qm::members
