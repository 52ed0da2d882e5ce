#pragma once

#include <QString>
#include <QVariant>

#include "data/dialect.h"
#include "data/field_source.h"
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

// A field's value read from text by the column's type, as a field is written from a source
// (`fromSource`) or from text:
// - whole numbers take the leading number (0 when empty), except SmallInt from text, which takes
//   the text as it is for the column to convert (Null when empty);
// - amounts the amount reading (0 when empty); a text that is no amount is kept for the column to
//   refuse;
// - yes/no false for "Faux", "Non", "No", "False", "0" in any case and for an empty text, true
//   otherwise;
// - others the text as it is, Null when empty (never cut: the column refuses what is too long).
QVariant valueFromText(const ColumnDef& column, const QString& text, bool fromSource);

// Writes a field from a source or, when source is null, from text, read by valueFromText; a
// yes/no field takes the source's check state. A value the field refuses (no valid date, out of
// range, longer than the column, not an amount) throws DbError.
void setFieldFromControl(Record& record, const QString& column, const QString& text,
                         const FieldSource* source = nullptr);

// Shows a field in a source: Null leaves it as it is; integers and floating numbers in
// the French general number format and amounts as "12,50 €", a zero leaving the item as it is;
// yes/no as the check state; anything else (SmallInt among them) as the value itself.
void setControlFromField(const Record& record, const QString& column, FieldSource& item);

// The column's value in the first row of a one-row table, as text; defaultText when the table or
// the column is not in the catalogue or not in the live database, when there is no row or the value
// is Null.
QString readSettingColumn(Connection& conn, const QString& table, const QString& column,
                          const QString& defaultText);

}  // namespace qm::data
