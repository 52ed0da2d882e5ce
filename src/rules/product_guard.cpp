#include "rules/product_guard.h"

#include "core/french_format.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/db_support.h"

namespace qm::rules {

namespace {

void showRefusal(core::MessageService* messages, int count) {
    if (!messages)
        return;
    messages->timedMsgBox(productInUseMessage(count), core::MsgKind::Ok, core::MsgAnswer::Ok,
                          QStringLiteral("Suppression d'un enregistrement"), 30);
}

}  // namespace

int productRegistrationCount(data::Connection& conn, const QString& productTable,
                             const QString& activityCode, const QString& productEnr) {
    const QString table = catalogueTable(productTable).name;
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES INNER JOIN %1 "
                               "ON ACTIVITES.ACTIVITE_id = %1.Enr WHERE %1.Enr = ? AND %2")
                    .arg(table,
                         conn.dialect().equalsNoCase(QStringLiteral("ACTIVITES.ACTIVITE_table"))),
                {numberOf(productEnr), activityCode})
        .toInt();
}

QPair<QString, QVariantList> productReferencesSql(const data::Connection& conn,
                                                  const QString& productTable,
                                                  const QString& keysSql,
                                                  const QVariantList& binds) {
    QStringList parts;
    QVariantList all;
    const QString ofActivity = conn.dialect().equalsNoCase(QStringLiteral("a.ACTIVITE_table"));
    for (const ActivityDescriptor& d : activities())
        for (const ProductReference& ref : d.productReferences) {
            if (ref.productTable.compare(productTable, Qt::CaseInsensitive) != 0)
                continue;
            parts << (ref.detailRow
                          ? QStringLiteral("SELECT a.Enr FROM ACTIVITES a INNER JOIN "
                                           "ACTIVITES_details x ON x.DETAIL_id = a.Enr WHERE %1 "
                                           "AND x.%2 IN (%3)")
                          : QStringLiteral(
                                "SELECT a.Enr FROM ACTIVITES a WHERE %1 AND a.%2 IN (%3)"))
                         .arg(ofActivity, ref.column, keysSql);
            all << d.code << binds;
        }
    if (parts.isEmpty())
        return {};
    return {parts.join(QStringLiteral(" UNION ")), all};
}

int productReferenceCount(data::Connection& conn, const QString& productTable,
                          const QString& keysSql, const QVariantList& binds) {
    const auto [sql, all] = productReferencesSql(conn, productTable, keysSql, binds);
    if (sql.isEmpty())
        return 0;
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) used").arg(sql), all).toInt();
}

int productReferenceCount(data::Connection& conn, const QString& productTable, qint64 enr) {
    return productReferenceCount(conn, productTable, QStringLiteral("?"), {enr});
}

QString productInUseMessage(int count) {
    const QString head =
        count == 1 ? QStringLiteral("Une inscription à cette activité a été enregistrée !")
                   : core::formatInteger(count).trimmed() +
                         QStringLiteral(" inscriptions à cette activité ont été enregistrées !");
    return head + QStringLiteral(
                      "\n\nPour préserver l'intégrité référentielle, vous ne pouvez pas \n"
                      "supprimer cet enregistrement.");
}

bool canDeleteProduct(data::Connection& conn, core::MessageService* messages,
                      const QString& productTable, const QString& activityCode,
                      const QString& productEnr) {
    const int count = productRegistrationCount(conn, productTable, activityCode, productEnr);
    if (count <= 0)
        return true;
    showRefusal(messages, count);
    return false;
}

bool deleteProductIfUnused(data::Connection& conn, core::MessageService* messages,
                           const QString& productTable, const QString& activityCode,
                           const QString& productEnr) {
    int count = 0;
    {
        data::Transaction tx = conn.writeTransaction();
        count = productRegistrationCount(conn, productTable, activityCode, productEnr);
        if (count <= 0) {
            conn.exec(QStringLiteral("DELETE FROM %1 WHERE Enr = ?")
                          .arg(catalogueTable(productTable).name),
                      {numberOf(productEnr)});
            tx.commit();
            return true;
        }
    }
    // The transaction is over before the box waits for the user.
    showRefusal(messages, count);
    return false;
}

}  // namespace qm::rules
