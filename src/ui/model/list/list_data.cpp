#include "ui/model/list/list_data.h"

#include <QDate>
#include <QDateTime>

#include "core/dates.h"
#include "core/text.h"

namespace qm::ui {

using core::Money;

namespace {

QDateTime dateTimeOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    QDateTime dt = core::fromIsoDateTime(s);
    if (!dt.isValid()) {
        dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!dt.isValid()) {
            const QDate d = core::readDate(s);
            if (d.isValid())
                dt = d.startOfDay();
        }
    }
    return dt;
}

bool isEmptyValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    return v.typeId() == QMetaType::QString && core::trimSpaces(v.toString()).isEmpty();
}

bool booleanOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("Vrai"), Qt::CaseInsensitive) == 0 ||
               s.compare(QLatin1String("Oui"), Qt::CaseInsensitive) == 0 ||
               s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
               core::leadingNumber(s) != 0;
    }
    return v.toBool() || v.toLongLong() != 0;
}

}  // namespace

ListData::ListData(QList<ListColumn> columns) : columns_(std::move(columns)) {
    cols_.resize(size_t(columns_.size()));
}

bool ListData::isTextual(ListColumnType type) {
    return type == ListColumnType::Text || type == ListColumnType::Image ||
           type == ListColumnType::Barcode;
}

int ListData::columnIndex(const QString& key) const {
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].key == key)
            return c;
    return -1;
}

void ListData::setAbsent(int c) {
    cols_[size_t(c)] = Column{};
    cols_[size_t(c)].absent = true;
}

ListData::Column& ListData::held(int c) {
    Column& col = cols_[size_t(c)];
    if (!col.absent)
        return col;
    col.absent = false;
    const size_t rows = keys_.size();
    col.nulls.assign(rows, 1);
    const ListColumnType t = columns_[c].type;
    if (isTextual(t))
        col.texts.resize(rows);
    else if (t == ListColumnType::Real)
        col.reals.assign(rows, 0);
    else
        col.ints.assign(rows, 0);
    return col;
}

const QString& ListData::textAt(int row, int c) const {
    static const QString none;
    const Column& col = cols_[size_t(c)];
    return col.absent ? none : col.texts[size_t(row)];
}

void ListData::reserve(int rows) {
    keys_.reserve(size_t(rows));
    for (int c = 0; c < columns_.size(); ++c) {
        Column& col = cols_[size_t(c)];
        if (col.absent)
            continue;
        col.nulls.reserve(size_t(rows));
        const ListColumnType t = columns_[c].type;
        if (isTextual(t))
            col.texts.reserve(size_t(rows));
        else if (t == ListColumnType::Real)
            col.reals.reserve(size_t(rows));
        else
            col.ints.reserve(size_t(rows));
    }
}

int ListData::appendRow(qint64 key) {
    keys_.push_back(key);
    for (int c = 0; c < columns_.size(); ++c) {
        Column& col = cols_[size_t(c)];
        if (col.absent)
            continue;
        col.nulls.push_back(1);
        const ListColumnType t = columns_[c].type;
        if (isTextual(t))
            col.texts.emplace_back();
        else if (t == ListColumnType::Real)
            col.reals.push_back(0);
        else
            col.ints.push_back(0);
    }
    return int(keys_.size()) - 1;
}

void ListData::setNull(int row, int c) {
    Column& col = cols_[size_t(c)];
    if (col.absent)
        return;
    col.nulls[size_t(row)] = 1;
    const ListColumnType t = columns_[c].type;
    if (isTextual(t))
        col.texts[size_t(row)].clear();
    else if (t == ListColumnType::Real)
        col.reals[size_t(row)] = 0;
    else
        col.ints[size_t(row)] = 0;
}

void ListData::setText(int row, int c, const QString& text) {
    Column& col = held(c);
    col.texts[size_t(row)] = text;
    col.nulls[size_t(row)] = 0;
}

void ListData::setInteger(int row, int c, qint64 value) {
    Column& col = held(c);
    col.ints[size_t(row)] = value;
    col.nulls[size_t(row)] = 0;
}

void ListData::setReal(int row, int c, double value) {
    Column& col = held(c);
    col.reals[size_t(row)] = value;
    col.nulls[size_t(row)] = 0;
}

void ListData::setMoney(int row, int c, Money value) {
    setInteger(row, c, value.raw());
}

void ListData::setDate(int row, int c, const QDate& value) {
    if (!value.isValid())
        return setNull(row, c);
    setInteger(row, c, value.toJulianDay());
}

void ListData::setBoolean(int row, int c, bool value) {
    setInteger(row, c, value ? 1 : 0);
}

void ListData::setValue(int row, int c, const QVariant& value) {
    const ListColumnType t = columns_[c].type;
    if (isTextual(t)) {
        if (!value.isValid() || value.isNull())
            return setNull(row, c);
        return setText(row, c, value.toString());
    }
    if (isEmptyValue(value))
        return setNull(row, c);
    switch (t) {
        case ListColumnType::Integer: {
            if (value.typeId() == QMetaType::QString) {
                bool ok = false;
                const qint64 n = value.toString().trimmed().toLongLong(&ok);
                return setInteger(
                    row, c,
                    ok ? n
                       : qRound64(Money::tryParse(value.toString()).value_or(Money()).toDouble()));
            }
            if (value.typeId() == QMetaType::Double)
                return setInteger(row, c, qRound64(value.toDouble()));
            return setInteger(row, c, value.toLongLong());
        }
        case ListColumnType::Real:
            if (value.typeId() == qMetaTypeId<Money>())
                return setReal(row, c, value.value<Money>().toDouble());
            if (value.typeId() == QMetaType::QString)
                return setReal(row, c,
                               Money::tryParse(value.toString()).value_or(Money()).toDouble());
            return setReal(row, c, value.toDouble());
        case ListColumnType::Money:
            if (value.typeId() == qMetaTypeId<Money>())
                return setMoney(row, c, value.value<Money>());
            if (value.typeId() == QMetaType::QString)
                return setMoney(row, c, Money::tryParse(value.toString()).value_or(Money()));
            if (value.typeId() == QMetaType::Double)
                return setMoney(row, c, Money::fromDouble(value.toDouble()));
            return setMoney(row, c, Money::fromUnits(value.toLongLong()));
        case ListColumnType::Date:
            return setDate(row, c, core::readDate(value));
        case ListColumnType::DateTime: {
            const QDateTime dt = dateTimeOf(value);
            if (!dt.isValid())
                return setNull(row, c);
            return setInteger(row, c, dt.toMSecsSinceEpoch());
        }
        case ListColumnType::Boolean:
            return setBoolean(row, c, booleanOf(value));
        default:
            return setText(row, c, value.toString());
    }
}

QVariant ListData::value(int row, int c) const {
    if (isNull(row, c))
        return {};
    const Column& col = cols_[size_t(c)];
    switch (columns_[c].type) {
        case ListColumnType::Text:
        case ListColumnType::Image:
        case ListColumnType::Barcode:
            return col.texts[size_t(row)];
        case ListColumnType::Integer:
            return QVariant::fromValue<qint64>(col.ints[size_t(row)]);
        case ListColumnType::Real:
            return col.reals[size_t(row)];
        case ListColumnType::Money:
            return QVariant::fromValue(Money::fromRaw(col.ints[size_t(row)]));
        case ListColumnType::Date:
            return QDate::fromJulianDay(col.ints[size_t(row)]);
        case ListColumnType::DateTime:
            return QDateTime::fromMSecsSinceEpoch(col.ints[size_t(row)]);
        case ListColumnType::Boolean:
            return col.ints[size_t(row)] != 0;
    }
    return {};
}

QString ListData::displayText(int row, int c) const {
    if (isNull(row, c))
        return {};
    if (isTextual(columns_[c].type))
        return cols_[size_t(c)].texts[size_t(row)];
    return formatListValue(columns_[c], value(row, c));
}

void ListData::keepRows(const std::vector<int>& rows) {
    std::vector<qint64> keys;
    keys.reserve(rows.size());
    for (int r : rows) keys.push_back(keys_[size_t(r)]);
    keys_ = std::move(keys);
    for (Column& col : cols_) {
        auto pick = [&rows](auto& values) {
            if (values.empty())
                return;
            std::decay_t<decltype(values)> kept;
            kept.reserve(rows.size());
            for (int r : rows) kept.push_back(values[size_t(r)]);
            values = std::move(kept);
        };
        pick(col.texts);
        pick(col.ints);
        pick(col.reals);
        pick(col.nulls);
    }
}

}  // namespace qm::ui
