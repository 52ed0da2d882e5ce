#include "activity/stamps.h"

#include <QList>

#include "activity/sql_names.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"

namespace qm::activity {

namespace {

const QString kEnr = QStringLiteral("Enr");
const QString kLocked = QStringLiteral("Locked");

const data::TableDef& def(const QString& name) {
    return *data::Catalogue::instance().table(name);
}

// Every row of `table` whose `parentColumn` is `parent`, read before anything is written.
QList<data::Record> children(data::Connection& conn, const QString& table,
                             const QString& parentColumn, qint64 parent) {
    const SqlNames n(conn.dialect());
    data::Query q =
        conn.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
                       .arg(n.table(table), n.col(table, parentColumn), n.col(table, kEnr)),
                   {parent});
    QList<data::Record> rows;
    while (q.next()) rows.append(data::Record::fromQuery(def(table), q));
    return rows;
}

void copyChildren(data::Connection& conn, const QString& table, const QString& parentColumn,
                  qint64 enr, qint64 copyEnr) {
    const QString logTable = table + QStringLiteral("_log");
    const SqlNames n(conn.dialect());
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                  .arg(n.table(logTable), n.col(logTable, parentColumn)),
              {copyEnr});
    for (const data::Record& source : children(conn, table, parentColumn, enr)) {
        data::Record copy(def(logTable));
        for (const data::ColumnDef& c : source.table().columns) {
            if (c.name == kEnr || !copy.hasField(c.name, Qt::CaseSensitive))
                continue;
            copy.setValue(c.name,
                          c.name == parentColumn ? QVariant(copyEnr) : source.value(c.name));
        }
        copy.insert(conn);
    }
}

}  // namespace

qint64 LogRegistration(data::Connection& conn, qint64 enr, LogChildren which) {
    const QString source = QStringLiteral("ACTIVITES");
    const QString logTable = QStringLiteral("ACTIVITES_log");
    std::optional<data::Record> registration = data::Record::load(conn, def(source), enr);
    if (!registration)
        throw data::DbError(
            QStringLiteral("L'inscription N° %1 n'existe plus : sa copie n'a pu être écrite.")
                .arg(enr));
    const QString piece = registration->value(QStringLiteral("PIECE")).toString();
    if (piece.isEmpty())
        throw data::DbError(
            QStringLiteral("L'inscription N° %1 n'a pas de numéro de pièce : sa copie n'a pu "
                           "être écrite.")
                .arg(enr));

    const SqlNames n(conn.dialect());
    std::optional<data::Record> copy;
    {
        data::Query q =
            conn.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
                           .arg(n.table(logTable), n.col(logTable, QStringLiteral("PIECE")),
                                n.col(logTable, kEnr)),
                       {piece});
        if (q.next())
            copy = data::Record::fromQuery(def(logTable), q);
    }
    if (!copy) {
        copy.emplace(def(logTable));
        copy->setValue(QStringLiteral("ACTIVITE_enr"), enr);
    }
    // The copy mirrors the registration as it stands, Nulls included: a column emptied since the
    // last copy under this number must not keep its old value.
    for (const data::ColumnDef& c : registration->table().columns) {
        if (c.name == kEnr || c.name == kLocked || !copy->hasField(c.name, Qt::CaseSensitive))
            continue;
        copy->setValue(c.name, registration->value(c.name));
    }
    copy->save(conn);
    const qint64 copyEnr = copy->enr();

    if (which.participants)
        copyChildren(conn, QStringLiteral("ACTIVITES_participants"),
                     QStringLiteral("PARTICIPANT_id"), enr, copyEnr);
    if (which.details)
        copyChildren(conn, QStringLiteral("ACTIVITES_details"), QStringLiteral("DETAIL_id"), enr,
                     copyEnr);
    copyChildren(conn, QStringLiteral("ACTIVITES_reglements"), QStringLiteral("REGLEMENT_id"), enr,
                 copyEnr);
    return copyEnr;
}

bool DeleteRecordsetRow(data::Connection& conn, core::MessageService& messages,
                        const QString& table, qint64 enr, const QString& title) {
    const SqlNames n(conn.dialect());
    try {
        conn.exec(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(n.table(table), n.col(table, kEnr)),
            {enr});
        return true;
    } catch (const data::DbError& e) {
        messages.timedMsgBox(e.message(), core::MsgKind::Ok, core::MsgAnswer::Ok, title, 30);
        return false;
    }
}

}  // namespace qm::activity
