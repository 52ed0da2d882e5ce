#pragma once

#include <QString>
#include <QVariant>

#include "data/dialect.h"
#include "data/panel_item.h"
#include "data/record.h"

namespace qm::data {

class Connection;

// Display expression of a coded column for the select list of a list query (callers add the
// alias), or an empty text for any other name. Names are compared exactly, case included.
QString getDisplayExpression(const Dialect& dialect, const QString& column);

// The expression, reading as 0 where it is Null (a sum over no rows).
QString sqlNullToZero(const Dialect& dialect, const QString& expr);

// The field's value as text (empty for Null) and found = true; defaultText and found = false when
// the record has no field of exactly that name.
QString getFieldText(const Record& record, const QString& field, const QString& defaultText,
                     bool* found = nullptr);

// The field's value; Empty (an invalid QVariant) when it is Null or the record has no such field.
// Never throws.
QVariant getFieldValue(const Record& record, const QString& field);

// Saves the record's pending changes (insert when new, update otherwise). On any failure the
// changes are cancelled and the answer is false; nothing is shown.
bool tryUpdate(Connection& conn, Record& record);

// Writes a field from a panel item or, when item is null, from text, by the field's type:
// - item: yes/no takes the check state; integers take the leading number and amounts the amount
//   reading of the trimmed value (0 when empty); Text(n) its first n characters; others the text as
//   it is; Null for an empty value of those last two.
// - text: as with an item, except that yes/no is false for "Faux", "Non", "No", "False", "0" in any
//   case and for an empty text, true otherwise; SmallInt takes the text as it is, Null when empty.
// A value the field refuses (no valid date, out of range) throws DbError.
void setFieldFromControl(Record& record, const QString& column, const QString& text,
                         const PanelItem* item = nullptr);

// Shows a field in a panel item: Null leaves the item as it is; integers and floating numbers in
// the French general number format and amounts as "12,50 €", a zero leaving the item as it is;
// yes/no as the check state; anything else (SmallInt among them) as the value itself.
void setControlFromField(const Record& record, const QString& column, PanelItem& item);

// The column's value in the first row of a one-row table, as text; defaultText when the table or
// the column is not in the catalogue or not in the live database, when there is no row or the value
// is Null.
QString readSettingColumn(Connection& conn, const QString& table, const QString& column,
                          const QString& defaultText);

}  // namespace qm::data
