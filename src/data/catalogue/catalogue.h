#pragma once

#include <QList>

#include "data/catalogue/table_def.h"

namespace qm::data {

// Every table the program defines, in the order the schema upgrade visits them. Identifiers used
// in SQL come from here only.
class Catalogue {
public:
    static const Catalogue& instance();

    const QList<TableDef>& tables(Db db) const { return db == Db::Gestion ? gestion_ : compta_; }
    // Exact name first, then without case.
    const TableDef* table(const QString& name, Db db = Db::Gestion) const;
    const ColumnDef* column(const QString& table, const QString& column, Db db = Db::Gestion) const;

private:
    Catalogue();
    QList<TableDef> gestion_;
    QList<TableDef> compta_;
};

// The most characters a column takes (what an editor of the column lets the user type): the size
// of a text column, 0 for any other column (no limit) and for a name the catalogue does not hold.
int maxTextLength(const QString& table, const QString& column, Db db = Db::Gestion);

// Tables that later parts of the program need beyond the historical upgrade list (public holidays,
// media loans, accounting ledgers…); appended after it, created on new and old databases alike.
QList<TableDef> additionalGestionTables();
QList<TableDef> additionalComptaTables();

}  // namespace qm::data
