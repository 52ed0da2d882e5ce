#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "core/dates.h"
#include "data/catalogue/table_def.h"
#include "rules/sql_fragment.h"
#include "ui/model/list/list_data.h"

namespace qm::core {
class MacroRunner;
class MessageService;
}  // namespace qm::core

namespace qm::data {
class Connection;
class Dialect;
}  // namespace qm::data

namespace qm::ui {

// One entry of a list's column table.
struct ColumnEntry {
    ColumnEntry() = default;
    ColumnEntry(QString caption, QString expression, QChar type = u'A', QString filter = {})
        : caption(std::move(caption)),
          expression(std::move(expression)),
          type(type),
          filter(std::move(filter)) {}

    QString caption;  // the column's header and key
    // What is selected: a column of the catalogue, qualified or not, or an expression the
    // dialect built from catalogue columns. Empty selects Null; "0" marks a column that a row
    // macro fills.
    QString expression;
    QChar type = u'A';  // 'D' date, 'N' number, 'A' text
    // What a filter by selection on the column compares; the select expression when empty.
    QString filter;
    // How the values read and show. Unset: from the catalogue when the expression names one of
    // its columns (money stays exact), else from the type letter.
    std::optional<ListColumn> display;

    QString filterExpression() const { return filter.isEmpty() ? expression : filter; }
    // A column whose values SQL does not give: a row macro's, or one selected as Null.
    bool isComputed() const;
};

// The filter by selection: the list keeps only the rows whose column equals the value. The
// value is the typed value of the cell it was taken from (or its text); an empty value keeps
// the rows where the column is empty. A range (a day of a date-and-time column) compares as
// from <= value < to.
struct SelectionFilter {
    bool active = false;
    int column = 0;  // index in the column table
    QVariant value;
    std::optional<core::DateRange> range;
};

// A procedure of the user's module "Fonctions" that fills one column of the records.
struct RowMacro {
    QString name;     // empty: none
    int column = -1;  // index in the column table of the column it fills
};

struct GridLoadRequest {
    QString from;  // a table, or joins of catalogue tables
    QList<ColumnEntry> columns;
    QString keyField;          // the row key, "Enr" when empty; qualified where joins need it
    rules::SqlFragment where;  // the caller's conditions, without the word
    QStringList extraFields;   // selected after the key, for the row macros only
    // The values of the "?" in the selected expressions, in select order: only columns that are
    // always selected may hold any, and a filter on such a column compares the records.
    QVariantList selectBinds;
    QString orderBy;  // without the words
    data::Db db = data::Db::Gestion;
    SelectionFilter filter;
    std::array<RowMacro, 3> macros;
    int macroArg1 = 0;
    int macroArg2 = 0;
    QString macroArg3;
};

// The statement of a request, every value bound.
struct GridQuery {
    QString sql;
    QVariantList binds;
    // The selection filter compares after the macros, on the records, not in SQL.
    bool filterOnRecords = false;
    // The entries selected, in select order; the others (empty expressions) are not selected
    // and stay Null. The key and the extra fields follow them.
    std::vector<int> selected;
};

// How a column of the table reads and shows.
ListColumn resolveListColumn(const ColumnEntry& entry, data::Db db = data::Db::Gestion);

GridQuery buildGridQuery(const GridLoadRequest& request);

struct GridLoadResult {
    ListData data;   // one column per entry of the table, in table order, keys from the key field
    bool ok = true;  // false when the statement failed (the user was told)
    // The records loaded, after the filtering of macro columns: the list's record counter.
    int records() const { return data.rowCount(); }
};

// Runs the statement on the request's database, lets the row macros fill their columns and
// filters them, and gives the rows typed. A failing statement shows the "Anomalie" message and
// gives an empty list; a closed accounting database gives an empty list and no message. Macro
// failures and a missing macro project are ignored.
GridLoadResult loadGridFromQuery(data::Connection& connection, const GridLoadRequest& request,
                                 core::MacroRunner* macros, core::MessageService* messages);

// Whether a record's value matches the filter value, the way the records of macro columns are
// filtered: numbers by value, dates by day, anything else by text; Null counts as empty.
bool filterValueMatches(const QVariant& value, const QVariant& filterValue);

}  // namespace qm::ui
