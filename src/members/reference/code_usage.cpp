#include "members/reference/code_usage.h"

#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "data/schema_tests.h"

namespace qm::members {

namespace {

bool isWholeNumber(data::ColumnType type) {
    return type == data::ColumnType::Byte || type == data::ColumnType::SmallInt ||
           type == data::ColumnType::Int;
}

bool present(data::Connection& conn, const data::TableDef& table) {
    return table.condition == data::TableCondition::Always || data::tableExists(conn, table.name);
}

// Rows of `table` whose `column` equals `value`.
qint64 rowsHolding(data::Connection& conn, const QString& table, const QString& column,
                   const QVariant& value) {
    const data::TableDef* def = data::Catalogue::instance().table(table);
    if (!def || !def->hasColumn(column) || !present(conn, *def))
        return 0;
    const data::Dialect& d = conn.dialect();
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                    .arg(d.tableRef(def->name, def->db), d.ident(def->column(column)->name)),
                {value})
        .toLongLong();
}

// The code of a reference row (Null when the row is gone or has none).
QVariant codeOf(data::Connection& conn, const QString& table, const QString& column, qint64 enr) {
    const data::Dialect& d = conn.dialect();
    return conn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Enr = ?")
                           .arg(d.ident(column), d.tableRef(table, data::Db::Gestion)),
                       {enr});
}

}  // namespace

const QList<KeyColumn>& bodyKeyColumns() {
    static const QList<KeyColumn> columns = [] {
        QList<KeyColumn> list;
        for (const data::TableDef& t : data::Catalogue::instance().tables(data::Db::Gestion)) {
            if (t.name.endsWith(QLatin1String("_log"), Qt::CaseInsensitive))
                continue;
            for (const data::ColumnDef& c : t.columns)
                if (c.name.endsWith(QLatin1String("_organisme")) && isWholeNumber(c.type))
                    list.append({t.name, c.name});
        }
        return list;
    }();
    return columns;
}

qint64 situationUsage(data::Connection& conn, bool spouses, qint64 enr) {
    const QString situations =
        spouses ? QStringLiteral("CONJOINTS_situation") : QStringLiteral("ENFANTS_situation");
    const QString id = QStringLiteral("SITUATION_id");
    const QVariant code = codeOf(conn, situations, id, enr);
    if (code.isNull() || !code.isValid())
        return 0;
    // Another row with the same code still gives those rows their label.
    const data::Dialect& d = conn.dialect();
    const qint64 twins =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND Enr <> ?")
                        .arg(d.tableRef(situations, data::Db::Gestion), d.ident(id)),
                    {code, enr})
            .toLongLong();
    if (twins > 0)
        return 0;
    return spouses ? rowsHolding(conn, QStringLiteral("CONJOINTS"),
                                 QStringLiteral("CONJOINT_situation"), code)
                   : rowsHolding(conn, QStringLiteral("ENFANTS"),
                                 QStringLiteral("ENFANT_situation"), code);
}

qint64 dependantKindUsage(data::Connection& conn, qint64 enr) {
    const QVariant code =
        codeOf(conn, QStringLiteral("ENFANTS_a_charge"), QStringLiteral("A_CHARGE_id"), enr);
    if (code.isNull() || !code.isValid())
        return 0;
    return rowsHolding(conn, QStringLiteral("ENFANTS"), QStringLiteral("ENFANT_a_charge"), code);
}

qint64 bodyUsage(data::Connection& conn, qint64 enr) {
    qint64 total = 0;
    for (const KeyColumn& k : bodyKeyColumns()) total += rowsHolding(conn, k.table, k.column, enr);
    return total;
}

QString countedRows(qint64 count, const QString& one, const QString& many) {
    return QString::number(count) + QLatin1Char(' ') + (count > 1 ? many : one);
}

}  // namespace qm::members
