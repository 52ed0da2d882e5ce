#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "rules/sql_fragment.h"

namespace qm::members::queries {

// The columns the free conditions may name, in their order.
const QStringList& conditionFields();
// The eight comparisons, in the order of their list.
const QStringList& conditionComparisons();

// The free conditions dialog without its window: twenty rows of a conjunction, a column, a
// comparison and a value. The rows survive between openings, as the dialog is only hidden.
class FreeConditionsModel {
public:
    static constexpr int kRows = 20;
    static inline const QString kNone = QStringLiteral("(aucun)");

    struct Row {
        bool enabled = false;
        QString conjunction;  // "Et", "Ou"; empty on row 1
        QString field;
        QString comparison;
        QString value;
    };

    FreeConditionsModel();

    const Row& row(int n) const { return rows_[size_t(n - 1)]; }  // from 1
    Row& row(int n) { return rows_[size_t(n - 1)]; }

    // The entries of a row's list before it opens, by item key.
    QStringList listEntries(const QString& key) const;
    // After the user chose a column in row n: a column resets the comparison and opens the
    // next row joined by "Et"; "(aucun)" removes the last enabled row.
    void applyFieldChoice(int n, const QString& value);
    // "&Effacer tout": empties every row, leaves which rows are enabled.
    void clearAll();

    struct Outcome {
        bool accepted = false;
        QString error;  // why "OK" refused, naming the row
        int errorRow = 0;
        rules::SqlFragment conditions;  // empty: no complete row
    };
    // "OK": the rows in order up to the first incomplete one, combined left to right into one
    // expression ((A AND B) OR C); values bound: a "+" value as a number, a date column's value
    // as a date, any other as text. Refused when a value does not read as it must.
    Outcome build() const;

private:
    std::array<Row, kRows> rows_;
};

}  // namespace qm::members::queries
