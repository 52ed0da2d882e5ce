#include "members/member_row_writer.h"

#include <QStringList>

#include "data/connection.h"
#include "data/db_error.h"
#include "data/edit_session.h"
#include "data/record.h"
#include "rules/db_support.h"

namespace qm::members {

bool MemberRowWriter::lock(const QString& memberNumber, const QString& title) {
    release();
    const QVariant enr =
        conn_.scalar(QStringLiteral("SELECT Enr FROM OD WHERE %1")
                         .arg(conn_.dialect().equalsNoCase(QStringLiteral("OD_matricule"))),
                     {memberNumber.trimmed()});
    if (!enr.isValid())
        return false;
    enr_ = enr.toLongLong();
    return data::lockRecord(conn_, messages_, lock_, QStringLiteral("OD"), enr_, title);
}

void MemberRowWriter::write(const MemberFields& fields) {
    if (!lock_.isHeld())
        throw data::DbError(QStringLiteral("La fiche de l'adhérent n'est pas réservée."));
    const data::TableDef& od = rules::catalogueTable(QStringLiteral("OD"));
    QStringList sets;
    QVariantList binds;
    for (const auto& [name, value] : fields) {
        const data::ColumnDef* column = od.column(name);
        if (!column || column->name == QStringLiteral("Enr") ||
            column->name == QStringLiteral("Locked") ||
            column->name == QStringLiteral("OD_matricule") || data::isStampColumn(column->name))
            throw data::DbError(
                QStringLiteral("Le champ « %1 » de l'adhérent ne peut être écrit ici.").arg(name));
        sets << conn_.dialect().ident(column->name) + QStringLiteral(" = ?");
        binds << data::toStorage(data::convertForColumn(*column, value), conn_.engine());
    }
    if (sets.isEmpty())
        return;
    sets << QStringLiteral("Modifie_nombre = COALESCE(Modifie_nombre, 0) + 1");
    binds << enr_;
    conn_.exec(
        QStringLiteral("UPDATE OD SET %1 WHERE Enr = ?").arg(sets.join(QStringLiteral(", "))),
        binds);
}

bool writeMemberFields(data::Connection& conn, core::MessageService& messages,
                       const QString& memberNumber, const MemberFields& fields,
                       const QString& title) {
    MemberRowWriter writer(conn, messages);
    if (!writer.lock(memberNumber, title))
        return false;
    data::Transaction tx = conn.transaction();
    writer.write(fields);
    tx.commit();
    return true;
}

}  // namespace qm::members
