#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "data/catalogue/table_def.h"

namespace qm::data {
class Query;
}

namespace qm::rules {

// Small shared pieces of the rules that read the database.

// The whole number a key, year or code text holds: its leading number ("12" and "12 abc" give 12),
// 0 when it holds none. Numbers reach SQL only this way, as bound values.
qint64 numberOf(const QString& text);
// True when the text holds digits at all (an empty or lettered text is no number).
bool holdsNumber(const QString& text);

// Names that callers hand in (a product table, a settings column) are accepted only when the
// catalogue knows them; the catalogue's own spelling is what goes into SQL. Throw
// std::invalid_argument for a name the catalogue does not hold.
const data::TableDef& catalogueTable(const QString& table, data::Db db = data::Db::Gestion);
const data::ColumnDef& catalogueColumn(const QString& table, const QString& column,
                                       data::Db db = data::Db::Gestion);
// A column named alone or as "TABLE.column", looked up in every Gestion table; null when unknown.
const data::ColumnDef* findColumnAnywhere(const QString& column);

// A query column typed by its catalogue column: money, dates, flags as the record layer reads
// them; Null stays Null.
QVariant typedValue(const data::Query& query, const QString& table, const QString& column);
// The same value as the regional settings write it ("" for Null).
QString typedText(const data::Query& query, const QString& table, const QString& column);

}  // namespace qm::rules
