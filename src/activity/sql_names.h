#pragma once

#include <QString>

#include "data/catalogue/table_def.h"
#include "data/dialect.h"

namespace qm::activity {

// Identifiers for the SQL of this folder, taken from the catalogue: a table or column that the
// catalogue does not define is a programming error and throws std::logic_error at once.
class SqlNames {
public:
    explicit SqlNames(const data::Dialect& dialect) : d_(dialect) {}

    // A table reference (Compta tables qualified).
    QString table(const QString& name, data::Db db = data::Db::Gestion) const;
    // A column of a catalogue table, unqualified.
    QString col(const QString& table, const QString& column, data::Db db = data::Db::Gestion) const;
    // The same, qualified with its table ("ACTIVITES"."Enr").
    QString qcol(const QString& table, const QString& column,
                 data::Db db = data::Db::Gestion) const;

    const data::Dialect& dialect() const { return d_; }

private:
    const data::Dialect& d_;
};

}  // namespace qm::activity
