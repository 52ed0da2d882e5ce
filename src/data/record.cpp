#include "data/record.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "core/dates.h"
#include "core/french_format.h"
#include "core/money.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/query.h"

namespace qm::data {

using core::Money;

namespace {

[[noreturn]] void refuse(const ColumnDef& column, const QVariant& value) {
    throw DbError(QStringLiteral("La valeur « %1 » ne convient pas au champ « %2 ».")
                      .arg(valueText(value), column.name));
}

[[noreturn]] void outOfRange(const ColumnDef& column, const QString& shown) {
    throw DbError(QStringLiteral("La valeur %1 dépasse les limites du champ « %2 ».")
                      .arg(shown, column.name));
}

// A text as its column keeps it: never cut, never holding a NUL character (which the server
// cannot keep and which would match another row once dropped), member numbers in capitals.
QString storedText(const ColumnDef& column, const QString& text) {
    if (text.contains(QChar(0)))
        throw DbError(QStringLiteral("Le texte donné au champ « %1 » contient un caractère nul, "
                                     "que la base de données ne peut pas garder.")
                          .arg(column.name));
    const QString kept = column.upperCaseKey ? text.toUpper() : text;
    // Characters as the server counts them: one beyond the 16-bit range counts once.
    qsizetype length = 0;
    for (QChar c : kept)
        if (!c.isLowSurrogate())
            ++length;
    if (column.type == ColumnType::Text && column.size > 0 && length > column.size)
        throw DbError(QStringLiteral("Le champ « %1 » accepte au plus %2 caractères ; le texte "
                                     "donné en compte %3.")
                          .arg(column.name)
                          .arg(column.size)
                          .arg(length));
    return kept;
}

// Numbers as typed: French comma or C point, grouping blanks ignored.
std::optional<double> numberFromText(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double d = core::frenchLocale().toDouble(t, &ok);
    if (ok)
        return d;
    d = QLocale::c().toDouble(t, &ok);
    if (ok)
        return d;
    return std::nullopt;
}

QTime timeFromText(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"H:m:s", "H:m"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return {};
}

QDateTime dateTimeFromText(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    const QDate date = core::readDate(blank < 0 ? t : t.left(blank));
    if (!date.isValid())
        return {};
    if (blank < 0)
        return QDateTime(date, QTime(0, 0));
    const QTime time = timeFromText(t.mid(blank + 1));
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

bool isTextual(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

bool isMoney(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Money>();
}

// Integer and floating types that QVariant converts to double without loss of meaning.
bool isPlainNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

std::optional<double> asDouble(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (isMoney(v))
        return v.value<Money>().toDouble();
    if (isPlainNumber(v))
        return v.toDouble();
    if (isTextual(v))
        return numberFromText(v.toString());
    return std::nullopt;
}

QVariant toInteger(const ColumnDef& column, const QVariant& v) {
    qint64 lo = std::numeric_limits<qint64>::min();
    qint64 hi = std::numeric_limits<qint64>::max();
    switch (column.type) {
        case ColumnType::Byte:
            lo = 0;
            hi = 255;
            break;
        case ColumnType::SmallInt:
            lo = std::numeric_limits<qint16>::min();
            hi = std::numeric_limits<qint16>::max();
            break;
        case ColumnType::Int:
        case ColumnType::Counter:  // the server's keys are 32-bit
            lo = std::numeric_limits<qint32>::min();
            hi = std::numeric_limits<qint32>::max();
            break;
        default:
            break;
    }
    qint64 n = 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        n = v.toLongLong();
    } else if (isMoney(v)) {
        n = v.value<Money>().rounded(0, Money::Rounding::HalfToEven).raw() / Money::kScale;
    } else {
        const std::optional<double> d = asDouble(v);
        if (!d)
            refuse(column, v);
        // Halves go to even, as the engine's own conversion did.
        const double r = std::nearbyint(*d);
        if (!std::isfinite(r) || r < double(lo) || r > double(hi))
            outOfRange(column, valueText(v));
        n = qint64(r);
    }
    if (n < lo || n > hi)
        outOfRange(column, QString::number(n));
    if (column.type == ColumnType::Counter)
        return QVariant::fromValue<qint64>(n);
    return QVariant(int(n));
}

std::optional<bool> boolFromText(const QString& text) {
    const QString t = text.trimmed();
    for (const char* yes : {"Vrai", "True", "Oui", "Yes"})
        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* no : {"Faux", "False", "Non", "No"})
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    if (const std::optional<double> d = numberFromText(t))
        return *d != 0.0;
    return std::nullopt;
}

// What is written by our layer: Counter keys and the row-lock column never are.
bool isWritable(const ColumnDef& column) {
    return column.type != ColumnType::Counter && column.name != QLatin1String("Locked");
}

QVariant bindValue(const ColumnDef& column, const QVariant& value) {
    if (value.isNull()) {
        switch (column.type) {
            case ColumnType::Text:
            case ColumnType::Memo:
            case ColumnType::Date:
            case ColumnType::DateTime:
            case ColumnType::Time:
                return QVariant(QMetaType::fromType<QString>());
            case ColumnType::Double:
                return QVariant(QMetaType::fromType<double>());
            case ColumnType::Blob:
                return QVariant(QMetaType::fromType<QByteArray>());
            default:
                return QVariant(QMetaType::fromType<qint64>());
        }
    }
    // Money, dates and yes/no take their storage form in Connection.
    return value;
}

}  // namespace

QVariant nullValue(const ColumnDef& column) {
    switch (column.type) {
        case ColumnType::Counter:
            return QVariant(QMetaType::fromType<qint64>());
        case ColumnType::Text:
        case ColumnType::Memo:
            return QVariant(QMetaType::fromType<QString>());
        case ColumnType::Bool:
            return QVariant(QMetaType::fromType<bool>());
        case ColumnType::Byte:
        case ColumnType::SmallInt:
        case ColumnType::Int:
            return QVariant(QMetaType::fromType<int>());
        case ColumnType::Double:
            return QVariant(QMetaType::fromType<double>());
        case ColumnType::Money:
            return QVariant(QMetaType::fromType<Money>());
        case ColumnType::Date:
            return QVariant(QMetaType::fromType<QDate>());
        case ColumnType::DateTime:
            return QVariant(QMetaType::fromType<QDateTime>());
        case ColumnType::Time:
            return QVariant(QMetaType::fromType<QTime>());
        case ColumnType::Blob:
            return QVariant(QMetaType::fromType<QByteArray>());
    }
    return {};
}

QVariant valueFromStorage(const ColumnDef& column, const QVariant& stored) {
    if (stored.isNull())
        return nullValue(column);
    switch (column.type) {
        case ColumnType::Counter:
            return QVariant::fromValue<qint64>(stored.toLongLong());
        case ColumnType::Text:
        case ColumnType::Memo:
            return stored.toString();
        case ColumnType::Bool:
            return stored.toLongLong() != 0 || stored.toString() == QLatin1String("true");
        case ColumnType::Byte:
        case ColumnType::SmallInt:
        case ColumnType::Int:
            return int(stored.toLongLong());
        case ColumnType::Double:
            return stored.toDouble();
        case ColumnType::Money:
            return QVariant::fromValue(Money::fromRaw(stored.toLongLong()));
        case ColumnType::Date:
            return dateFromStorage(stored);
        case ColumnType::DateTime:
            return dateTimeFromStorage(stored);
        case ColumnType::Time:
            return timeFromStorage(stored);
        case ColumnType::Blob:
            return stored.toByteArray();
    }
    return stored;
}

QVariant convertForColumn(const ColumnDef& column, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        if (column.type == ColumnType::Bool)
            return false;
        return nullValue(column);
    }
    switch (column.type) {
        case ColumnType::Text:
        case ColumnType::Memo:
            return storedText(column, valueText(value));
        case ColumnType::Bool: {
            if (isTextual(value)) {
                if (value.toString().trimmed().isEmpty())
                    return false;
                if (const std::optional<bool> b = boolFromText(value.toString()))
                    return *b;
                refuse(column, value);
            }
            const std::optional<double> d = asDouble(value);
            if (!d)
                refuse(column, value);
            return *d != 0.0;
        }
        case ColumnType::Counter:
        case ColumnType::Byte:
        case ColumnType::SmallInt:
        case ColumnType::Int:
            if (isTextual(value) && value.toString().trimmed().isEmpty())
                return nullValue(column);
            return toInteger(column, value);
        case ColumnType::Double: {
            if (isTextual(value) && value.toString().trimmed().isEmpty())
                return nullValue(column);
            const std::optional<double> d = asDouble(value);
            if (!d)
                refuse(column, value);
            return *d;
        }
        case ColumnType::Money: {
            if (isMoney(value))
                return value;
            if (isTextual(value)) {
                if (value.toString().trimmed().isEmpty())
                    return nullValue(column);
                try {
                    return QVariant::fromValue(Money::parse(value.toString()));
                } catch (const core::AmountError& e) {
                    throw DbError(
                        QStringLiteral("Champ « %1 » : %2").arg(column.name, e.message()));
                }
            }
            // Whole units beyond the currency range would wrap, and larger doubles saturate.
            constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max() / Money::kScale;
            if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
                const qint64 units = value.toLongLong();
                if (units > kMaxUnits || units < -kMaxUnits)
                    outOfRange(column, valueText(value));
                return QVariant::fromValue(Money::fromUnits(units));
            }
            const std::optional<double> d = asDouble(value);
            if (!d)
                refuse(column, value);
            if (!(std::fabs(*d) <= double(kMaxUnits)))
                outOfRange(column, valueText(value));
            return QVariant::fromValue(Money::fromDouble(*d));
        }
        case ColumnType::Date: {
            QDate date;
            if (value.typeId() == QMetaType::QDate)
                date = value.toDate();
            else if (value.typeId() == QMetaType::QDateTime)
                date = value.toDateTime().date();
            else if (isTextual(value)) {
                if (value.toString().trimmed().isEmpty())
                    return nullValue(column);
                date = core::readDate(value.toString());
            }
            if (!date.isValid())
                refuse(column, value);
            return date;
        }
        case ColumnType::DateTime: {
            QDateTime dt;
            if (value.typeId() == QMetaType::QDateTime)
                dt = value.toDateTime();
            else if (value.typeId() == QMetaType::QDate)
                dt = QDateTime(value.toDate(), QTime(0, 0));
            else if (isTextual(value)) {
                if (value.toString().trimmed().isEmpty())
                    return nullValue(column);
                dt = dateTimeFromText(value.toString());
            }
            if (!dt.isValid())
                refuse(column, value);
            return dt;
        }
        case ColumnType::Time: {
            QTime time;
            if (value.typeId() == QMetaType::QTime)
                time = value.toTime();
            else if (value.typeId() == QMetaType::QDateTime)
                time = value.toDateTime().time();
            else if (isTextual(value)) {
                if (value.toString().trimmed().isEmpty())
                    return nullValue(column);
                time = timeFromText(value.toString());
            }
            if (!time.isValid())
                refuse(column, value);
            return time;
        }
        case ColumnType::Blob:
            if (value.typeId() == QMetaType::QByteArray)
                return value;
            if (value.typeId() == QMetaType::QString)
                return value.toString().toUtf8();
            refuse(column, value);
    }
    return value;
}

std::optional<QVariant> comparisonValue(const ColumnDef& column, const QVariant& value) {
    if (column.isInteger() && column.type != ColumnType::Bool) {
        // Storage rounds a fraction into a whole-number column; a comparison must not.
        const std::optional<double> d = isMoney(value) || isPlainNumber(value) || isTextual(value)
                                            ? asDouble(value)
                                            : std::nullopt;
        if (d && *d != std::trunc(*d))
            return std::nullopt;
    }
    try {
        return convertForColumn(column, value);
    } catch (const DbError&) {
        return std::nullopt;
    }
}

QString valueText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (isMoney(value))
        return core::formatGeneral(value.value<Money>());
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
        case QMetaType::Double:
        case QMetaType::Float:
            return core::formatGeneral(value.toDouble());
        case QMetaType::QDate:
            return core::formatFrenchDate(value.toDate());
        case QMetaType::QDateTime: {
            // A moment at midnight reads as its day, as the general date format writes it.
            const QDateTime dt = value.toDateTime();
            if (dt.time() == QTime(0, 0))
                return core::formatFrenchDate(dt.date());
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        default:
            return value.toString();
    }
}

Record::Record(const TableDef& table) : table_(&table) {
    for (const ColumnDef& c : table.columns) {
        const QVariant initial =
            c.defaultValue.isValid() ? convertForColumn(c, c.defaultValue) : nullValue(c);
        fields_.append({&c, initial, initial});
    }
}

Record Record::fromQuery(const TableDef& table, const Query& query) {
    Record r;
    r.table_ = &table;
    r.isNew_ = false;
    const QSqlRecord columns = query.record();
    for (int i = 0; i < columns.count(); ++i) {
        const ColumnDef* c = table.column(columns.fieldName(i));
        if (!c || r.indexOf(c->name, Qt::CaseSensitive) >= 0)
            continue;
        const QVariant v = valueFromStorage(*c, query.value(i));
        r.fields_.append({c, v, v});
    }
    return r;
}

std::optional<Record> Record::load(Connection& conn, const TableDef& table, qint64 enr) {
    const Dialect& d = conn.dialect();
    Query q = conn.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                             .arg(d.tableRef(table.name, table.db), d.ident(QStringLiteral("Enr"))),
                         {enr});
    if (!q.next())
        return std::nullopt;
    return fromQuery(table, q);
}

qint64 Record::enr() const {
    const int i = indexOf(QStringLiteral("Enr"), Qt::CaseSensitive);
    return i < 0 ? 0 : fields_[i].value.toLongLong();
}

int Record::indexOf(const QString& name, Qt::CaseSensitivity cs) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].column->name == name)
            return i;
    if (cs == Qt::CaseSensitive)
        return -1;
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].column->name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Record::hasField(const QString& name, Qt::CaseSensitivity cs) const {
    return indexOf(name, cs) >= 0;
}

const ColumnDef* Record::column(const QString& name, Qt::CaseSensitivity cs) const {
    const int i = indexOf(name, cs);
    return i < 0 ? nullptr : fields_[i].column;
}

QStringList Record::fieldNames() const {
    QStringList names;
    for (const Field& f : fields_) names.append(f.column->name);
    return names;
}

QVariant Record::value(const QString& name) const {
    const int i = indexOf(name, Qt::CaseInsensitive);
    return i < 0 ? QVariant() : fields_[i].value;
}

void Record::setValue(const QString& name, const QVariant& value) {
    const int i = indexOf(name, Qt::CaseInsensitive);
    if (i < 0)
        throw DbError(QStringLiteral("Le champ « %1 » n'existe pas dans la table « %2 ».")
                          .arg(name, table_->name));
    Field& f = fields_[i];
    f.value = convertForColumn(*f.column, value);
    f.modified = true;
}

bool Record::isModified() const {
    for (const Field& f : fields_)
        if (f.modified)
            return true;
    return false;
}

bool Record::isModified(const QString& name) const {
    const int i = indexOf(name, Qt::CaseInsensitive);
    return i >= 0 && fields_[i].modified;
}

QStringList Record::modifiedFields() const {
    QStringList names;
    for (const Field& f : fields_)
        if (f.modified)
            names.append(f.column->name);
    return names;
}

void Record::cancelChanges() {
    for (Field& f : fields_) {
        f.value = f.original;
        f.modified = false;
    }
}

void Record::acceptChanges() {
    for (Field& f : fields_) {
        f.original = f.value;
        f.modified = false;
    }
}

QList<const Record::Field*> Record::fieldsToWrite() const {
    QList<const Field*> out;
    for (const Field& f : fields_)
        if (f.modified && isWritable(*f.column))
            out.append(&f);
    return out;
}

qint64 Record::insert(Connection& conn) {
    const Dialect& d = conn.dialect();
    const QList<const Field*> fields = fieldsToWrite();
    QStringList names;
    QStringList marks;
    QVariantList binds;
    for (const Field* f : fields) {
        names.append(d.ident(f->column->name));
        marks.append(QStringLiteral("?"));
        binds.append(bindValue(*f->column, f->value));
    }
    const QString table = d.tableRef(table_->name, table_->db);
    const QString values = names.isEmpty() ? QStringLiteral("DEFAULT VALUES")
                                           : QStringLiteral("(%1) VALUES (%2)")
                                                 .arg(names.join(QStringLiteral(", ")),
                                                      marks.join(QStringLiteral(", ")));
    const qint64 key = conn.insert(QStringLiteral("INSERT INTO %1 %2 RETURNING %3")
                                       .arg(table, values, d.ident(QStringLiteral("Enr"))),
                                   binds);
    const int k = indexOf(QStringLiteral("Enr"), Qt::CaseSensitive);
    if (k >= 0)
        fields_[k].value = QVariant::fromValue<qint64>(key);
    acceptChanges();
    isNew_ = false;
    return key;
}

void Record::update(Connection& conn) {
    const QList<const Field*> fields = fieldsToWrite();
    if (fields.isEmpty())
        return;
    const int k = indexOf(QStringLiteral("Enr"), Qt::CaseSensitive);
    if (k < 0 || fields_[k].value.isNull())
        throw DbError(QStringLiteral("L'enregistrement de la table « %1 » n'a pas de clé : il ne "
                                     "peut pas être mis à jour.")
                          .arg(table_->name));
    const Dialect& d = conn.dialect();
    QStringList sets;
    QVariantList binds;
    for (const Field* f : fields) {
        sets.append(d.ident(f->column->name) + QStringLiteral(" = ?"));
        binds.append(bindValue(*f->column, f->value));
    }
    binds.append(fields_[k].value.toLongLong());
    const int rows =
        conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(d.tableRef(table_->name, table_->db), sets.join(QStringLiteral(", ")),
                           d.ident(QStringLiteral("Enr"))),
                  binds);
    if (rows == 0)
        throw DbError(QStringLiteral("L'enregistrement %1 de la table « %2 » n'existe plus.")
                          .arg(fields_[k].value.toLongLong())
                          .arg(table_->name));
    acceptChanges();
}

void Record::save(Connection& conn) {
    if (isNew_)
        insert(conn);
    else
        update(conn);
}

}  // namespace qm::data
