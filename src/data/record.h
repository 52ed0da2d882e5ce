#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "data/catalogue/table_def.h"

namespace qm::data {

class Connection;
class Query;

// Values of a record are typed by column: bool, int (Byte, SmallInt, Int), qint64 (Counter),
// double, core::Money, QString (Text, Memo), QDate, QDateTime, QTime, QByteArray. Null is the null
// QVariant of that type; a Bool column is never Null.

// The column's Null.
QVariant nullValue(const ColumnDef& column);
// A value read from the engine (ten-thousandths, ISO text, 0/1) in its typed form.
QVariant valueFromStorage(const ColumnDef& column, const QVariant& stored);
// Any value converted as the column converts what it is given: French or ISO numbers and dates in
// text, numbers rounded half to even into integer columns, member numbers in capitals. Empty or
// Null gives the column's Null (false for Bool). Throws DbError (French) for a value the column
// refuses: out of its range, a text longer than its size or holding a NUL character.
QVariant convertForColumn(const ColumnDef& column, const QVariant& value);
// A value compared with the column (what a user typed to look rows up), converted as the column
// converts what it keeps; nullopt when the column can hold no such value, so that nothing equals
// it: a text longer than the column or holding a NUL character, a number beyond the column's
// range or with a fraction for a whole-number column, a text that does not read as the column's
// type.
std::optional<QVariant> comparisonValue(const ColumnDef& column, const QVariant& value);
// A value as text, the way a field turns into text: French decimal comma without grouping,
// dd/MM/yyyy dates, "Vrai"/"Faux". Null and Empty give an empty text.
QString valueText(const QVariant& value);

// One row of one catalogue table: what a form edits between its load and its save. Fields are the
// table's columns that the row was read with (all of them for a new row), looked up by name without
// case; the exact name wins when two differ only by case.
class Record {
public:
    // A new row: every column, at its default or Null.
    explicit Record(const TableDef& table);
    // The current row of a query; columns of the query that the table does not have are ignored.
    static Record fromQuery(const TableDef& table, const Query& query);
    static std::optional<Record> load(Connection& conn, const TableDef& table, qint64 enr);

    const TableDef& table() const { return *table_; }
    bool isNew() const { return isNew_; }
    // The row's key; 0 when new or not read.
    qint64 enr() const;

    bool hasField(const QString& name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    // Definition of a held field, or null.
    const ColumnDef* column(const QString& name,
                            Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    QStringList fieldNames() const;

    // Invalid (Empty) when the record holds no such field, the typed Null when Null.
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    // Converts with convertForColumn; throws DbError for a field not held or a value refused.
    void setValue(const QString& name, const QVariant& value);

    bool isModified() const;
    bool isModified(const QString& name) const;
    QStringList modifiedFields() const;
    // Back to the values as read (or as created).
    void cancelChanges();

    // INSERT … RETURNING Enr of the changed fields; the record then holds its key.
    qint64 insert(Connection& conn);
    // UPDATE of the changed fields only. Throws DbError when the row is gone.
    void update(Connection& conn);
    // insert() for a new record, update() otherwise.
    void save(Connection& conn);

private:
    struct Field {
        const ColumnDef* column;
        QVariant value;
        QVariant original;
        bool modified = false;
    };
    Record() = default;
    int indexOf(const QString& name, Qt::CaseSensitivity cs) const;
    QList<const Field*> fieldsToWrite() const;
    void acceptChanges();

    const TableDef* table_ = nullptr;
    QList<Field> fields_;
    bool isNew_ = true;
};

}  // namespace qm::data
