#include "rules/db_support.h"

#include <cmath>
#include <stdexcept>

#include "core/dates.h"
#include "core/text.h"
#include "data/catalogue/catalogue.h"
#include "data/query.h"
#include "data/record.h"

namespace qm::rules {

qint64 numberOf(const QString& text) {
    return std::llround(core::leadingNumber(text));
}

bool holdsNumber(const QString& text) {
    for (QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

const data::TableDef& catalogueTable(const QString& table, data::Db db) {
    const data::TableDef* def = data::Catalogue::instance().table(table, db);
    if (!def)
        throw std::invalid_argument("table not in the catalogue: " + table.toStdString());
    return *def;
}

const data::ColumnDef& catalogueColumn(const QString& table, const QString& column, data::Db db) {
    const data::ColumnDef* def = catalogueTable(table, db).column(column);
    if (!def)
        throw std::invalid_argument("column not in the catalogue: " + table.toStdString() + "." +
                                    column.toStdString());
    return *def;
}

const data::ColumnDef* findColumnAnywhere(const QString& column) {
    const int dot = column.indexOf(u'.');
    if (dot >= 0) {
        const data::TableDef* t = data::Catalogue::instance().table(column.left(dot));
        return t ? t->column(column.mid(dot + 1)) : nullptr;
    }
    for (const data::TableDef& t : data::Catalogue::instance().tables(data::Db::Gestion))
        if (const data::ColumnDef* c = t.column(column))
            return c;
    return nullptr;
}

QVariant typedValue(const data::Query& query, const QString& table, const QString& column) {
    return data::valueFromStorage(catalogueColumn(table, column), query.value(column));
}

QString typedText(const data::Query& query, const QString& table, const QString& column) {
    return data::valueText(typedValue(query, table, column));
}

}  // namespace qm::rules
