#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "core/money.h"
#include "ui/model/list/list_column.h"

namespace qm::ui {

// The rows of a list, stored column by column in typed arrays: a list of 200,000 registrations
// holds no object per row, only its values and its record key (`Enr`, 0 for none).
class ListData {
public:
    ListData() = default;
    explicit ListData(QList<ListColumn> columns);

    const QList<ListColumn>& columns() const { return columns_; }
    const ListColumn& column(int c) const { return columns_[c]; }
    int columnCount() const { return int(columns_.size()); }
    int rowCount() const { return int(keys_.size()); }
    // Exact key, case counts; -1 when missing.
    int columnIndex(const QString& key) const;

    // A column whose values were not read (a column the list does not show): it holds no
    // storage, every value reads as Null, and the first value set gives it its storage. Its
    // whole-column reads below are empty.
    void setAbsent(int c);
    bool isAbsent(int c) const { return cols_[size_t(c)].absent; }

    void reserve(int rows);
    // A new row, every value Null; returns its index.
    int appendRow(qint64 key = 0);
    qint64 key(int row) const { return keys_[size_t(row)]; }
    void setKey(int row, qint64 key) { keys_[size_t(row)] = key; }

    // Converts to the column's type: texts of numbers and dates are read the French way, an
    // empty text or a null value gives Null.
    void setValue(int row, int c, const QVariant& value);
    void setNull(int row, int c);
    void setText(int row, int c, const QString& text);
    void setInteger(int row, int c, qint64 value);
    void setReal(int row, int c, double value);
    void setMoney(int row, int c, core::Money value);
    void setDate(int row, int c, const QDate& value);
    void setBoolean(int row, int c, bool value);

    bool isNull(int row, int c) const {
        const Column& col = cols_[size_t(c)];
        return col.absent || col.nulls[size_t(row)] != 0;
    }
    // Typed: QString, qint64, double, Money, QDate, QDateTime or bool; a null QVariant for Null.
    QVariant value(int row, int c) const;
    QString displayText(int row, int c) const;

    // Raw typed reads; meaningful for the column's own type only.
    const QString& textAt(int row, int c) const;
    qint64 integerAt(int row, int c) const {
        const Column& col = cols_[size_t(c)];
        return col.absent ? 0 : col.ints[size_t(row)];
    }
    double realAt(int row, int c) const {
        const Column& col = cols_[size_t(c)];
        return col.absent ? 0 : col.reals[size_t(row)];
    }
    core::Money moneyAt(int row, int c) const { return core::Money::fromRaw(integerAt(row, c)); }
    // Whole columns, for sorting without a call per row.
    const std::vector<QString>& texts(int c) const { return cols_[size_t(c)].texts; }
    const std::vector<qint64>& integers(int c) const { return cols_[size_t(c)].ints; }
    const std::vector<double>& reals(int c) const { return cols_[size_t(c)].reals; }
    const std::vector<std::uint8_t>& nulls(int c) const { return cols_[size_t(c)].nulls; }

    // Keeps the rows of the given indexes, in that order.
    void keepRows(const std::vector<int>& rows);

private:
    struct Column {
        std::vector<QString> texts;  // Text, Image, Barcode
        std::vector<qint64> ints;    // Integer, Money (ten-thousandths), Date (Julian day),
                                     // DateTime (ms since the epoch), Boolean
        std::vector<double> reals;   // Real
        std::vector<std::uint8_t> nulls;
        bool absent = false;
    };
    static bool isTextual(ListColumnType type);
    // The column's storage, made for every row when it was absent.
    Column& held(int c);

    QList<ListColumn> columns_;
    std::vector<Column> cols_;
    std::vector<qint64> keys_;
};

}  // namespace qm::ui
