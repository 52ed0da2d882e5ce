#include "data/dialect_sqlite.h"

namespace qm::data {

QString SqliteDialect::ident(const QString& name) const {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString SqliteDialect::tableRef(const QString& table, Db db) const {
    return db == Db::Compta ? QStringLiteral("compta.") + ident(table) : ident(table);
}

QString SqliteDialect::columnType(const ColumnDef& column) const {
    switch (column.type) {
        case ColumnType::Counter:
            return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::Text:
        case ColumnType::Memo:
            return column.caseInsensitive ? QStringLiteral("TEXT COLLATE NOCASE")
                                          : QStringLiteral("TEXT");
        case ColumnType::Bool:
        case ColumnType::Byte:
        case ColumnType::SmallInt:
        case ColumnType::Int:
        case ColumnType::Money:
            return QStringLiteral("INTEGER");
        case ColumnType::Double:
            return QStringLiteral("REAL");
        case ColumnType::Date:
        case ColumnType::DateTime:
        case ColumnType::Time:
            return QStringLiteral("TEXT");
        case ColumnType::Blob:
            return QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

QString SqliteDialect::createIndex(const TableDef& table, const IndexDef& index) const {
    QStringList cols;
    for (const QString& c : index.columns) cols << ident(c);
    const QString schema = table.db == Db::Compta ? QStringLiteral("compta.") : QString();
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), schema,
             ident(table.indexName(index)), ident(table.name), cols.join(QLatin1String(", ")));
}

QString SqliteDialect::likeNoCase(const QString& expr) const {
    // SQLite's LIKE ignores the case of ASCII letters already.
    return QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(expr);
}

QString SqliteDialect::monthKey(const QString& dateExpr) const {
    return QStringLiteral("strftime('%Y%m', %1)").arg(dateExpr);
}

QString SqliteDialect::shortDate(const QString& dateExpr) const {
    return QStringLiteral("strftime('%d/%m/', %1) || substr(strftime('%Y', %1), 3, 2)").arg(dateExpr);
}

QString SqliteDialect::collateFrench(const QString& expr) const {
    return expr + QStringLiteral(" COLLATE FRENCH");
}

QString SqliteDialect::currentTimestamp() const {
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
}

}  // namespace qm::data
