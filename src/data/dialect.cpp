#include "data/dialect.h"

#include "data/dialect_postgres.h"
#include "data/dialect_sqlite.h"

namespace qm::data {

std::unique_ptr<Dialect> Dialect::create(Engine engine) {
    if (engine == Engine::PostgreSQL)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

QString Dialect::escapeLike(const QString& userText) {
    QString out;
    out.reserve(userText.size() + 4);
    for (QChar c : userText) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString Dialect::literal(const QString& fixedText) {
    QString t = fixedText;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString Dialect::caseOf(const QString& expr, const QList<QPair<int, QString>>& texts,
                        const QString& otherwise) const {
    QString sql = QStringLiteral("CASE");
    for (const auto& [value, text] : texts)
        sql += QStringLiteral(" WHEN %1 = %2 THEN %3").arg(expr).arg(value).arg(literal(text));
    sql += QStringLiteral(" ELSE %1 END")
               .arg(otherwise.isNull() ? QStringLiteral("NULL") : literal(otherwise));
    return sql;
}

QString Dialect::nullToZero(const QString& expr) const {
    return QStringLiteral("COALESCE(%1, 0)").arg(expr);
}

QString Dialect::concat(const QStringList& parts) const {
    QStringList wrapped;
    for (const QString& p : parts) wrapped << QStringLiteral("COALESCE(%1, '')").arg(p);
    return QLatin1Char('(') + wrapped.join(QLatin1String(" || ")) + QLatin1Char(')');
}

QString Dialect::equalsNoCase(const QString& expr) const {
    return QStringLiteral("lower(%1) = lower(?)").arg(expr);
}

// SQLite keeps the columns' NOCASE comparison, which their indexes serve and which costs little.
QString Dialect::sameKey(const QString& a, const QString& b) const {
    return QStringLiteral("%1 = %2").arg(a, b);
}

QStringList Dialect::createTable(const TableDef& table) const {
    QStringList defs;
    for (const ColumnDef& c : table.columns) defs << columnDefinition(c);
    for (const ForeignKeyDef& fk : table.foreignKeys)
        defs << QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3)")
                    .arg(ident(fk.column), ident(fk.refTable), ident(fk.refColumn));
    QStringList statements;
    statements << QStringLiteral("CREATE TABLE %1 (%2)")
                      .arg(tableRef(table.name, table.db), defs.join(QLatin1String(", ")));
    for (const IndexDef& index : table.indexes) statements << createIndex(table, index);
    return statements;
}

QString Dialect::addColumn(const TableDef& table, const ColumnDef& column) const {
    ColumnDef c = column;
    // A NOT NULL column added to a table with rows needs a value for them.
    if (c.notNull && !c.defaultValue.isValid())
        c.defaultValue = (c.type == ColumnType::Text || c.type == ColumnType::Memo)
                             ? QVariant(QString())
                             : QVariant(0);
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
        .arg(tableRef(table.name, table.db), columnDefinition(c));
}

QString Dialect::columnDefinition(const ColumnDef& column) const {
    QString def = ident(column.name) + QLatin1Char(' ') + columnType(column);
    if (column.type == ColumnType::Counter)
        return def;
    if (column.notNull)
        def += QStringLiteral(" NOT NULL");
    if (column.defaultValue.isValid()) {
        const QVariant& v = column.defaultValue;
        def += QStringLiteral(" DEFAULT ") + (v.typeId() == QMetaType::QString
                                                  ? literal(v.toString())
                                                  : QString::number(v.toLongLong()));
    }
    return def;
}

}  // namespace qm::data
