#include "activity/sql_names.h"

#include <stdexcept>

#include "data/catalogue/catalogue.h"

namespace qm::activity {

namespace {

const data::TableDef& tableDef(const QString& name, data::Db db) {
    const data::TableDef* t = data::Catalogue::instance().table(name, db);
    if (!t || t->name != name)
        throw std::logic_error("table not in the catalogue: " + name.toStdString());
    return *t;
}

}  // namespace

QString SqlNames::table(const QString& name, data::Db db) const {
    return d_.tableRef(tableDef(name, db).name, db);
}

QString SqlNames::col(const QString& table, const QString& column, data::Db db) const {
    const data::TableDef& t = tableDef(table, db);
    const data::ColumnDef* c = t.column(column);
    if (!c || c->name != column)
        throw std::logic_error("column not in the catalogue: " + table.toStdString() + "." +
                               column.toStdString());
    return d_.ident(c->name);
}

QString SqlNames::qcol(const QString& table, const QString& column, data::Db db) const {
    return this->table(table, db) + QLatin1Char('.') + col(table, column, db);
}

}  // namespace qm::activity
