#include "data/query.h"

#include "data/db_error.h"

namespace qm::data {

using core::Money;

namespace {

// Exact aggregates arrive as decimal text from the server (SUM of bigint is numeric there).
qint64 rawMoney(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        bool ok = false;
        const qint64 whole = s.toLongLong(&ok);
        if (ok)
            return whole;
        return qRound64(s.toDouble());
    }
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    return v.toLongLong();
}

}  // namespace

QVariant Query::value(const QString& name) const {
    const int i = record_.indexOf(name);
    return i < 0 ? QVariant() : q_.value(i);
}

QString Query::text(const QString& name) const {
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

Money Query::money(const QString& name) const {
    return Money::fromRaw(rawMoney(value(name)));
}

Money Query::money(int i) const {
    return Money::fromRaw(rawMoney(q_.value(i)));
}

QDate Query::date(const QString& name) const {
    return dateFromStorage(value(name));
}
QDateTime Query::dateTime(const QString& name) const {
    return dateTimeFromStorage(value(name));
}
QTime Query::time(const QString& name) const {
    return timeFromStorage(value(name));
}

// Dates go as ISO text on both engines: SQLite keeps that text, PostgreSQL casts it to the type
// of the column it meets. The driver's own form of a date and time would be converted to UTC,
// which a timestamp without time zone would keep as the wall time.
QVariant toStorage(const QVariant& v, Engine) {
    if (!v.isValid() || v.isNull())
        return v;
    const int type = v.typeId();
    if (type == qMetaTypeId<Money>())
        return QVariant::fromValue<qlonglong>(v.value<Money>().raw());
    if (type == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (type == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (type == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (type == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v;
}

QVariantList storageBinds(const QString& sql, const QVariantList& binds, Engine engine) {
    QVariantList out;
    out.reserve(binds.size());
    for (const QVariant& v : binds) {
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0))) {
            const QStringView head = QStringView(sql).trimmed();
            if (!head.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                throw DbError(QStringLiteral("Un texte contient un caractère nul, que la base de "
                                             "données ne peut pas garder : rien n'a été "
                                             "enregistré."),
                              sql);
            out.append(QVariant(QMetaType::fromType<QString>()));
            continue;
        }
        out.append(toStorage(v, engine));
    }
    return out;
}

QDate dateFromStorage(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QDateTime dateTimeFromStorage(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return {};
    // The server's timestamps carry no zone: what was stored is the local wall time, whatever
    // zone the driver gave the value.
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? QDateTime(dt.date(), dt.time()) : QDateTime();
    }
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString();
    if (s.size() <= 10) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    return QDateTime::fromString(s.left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QTime timeFromStorage(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    const QString s = v.toString();
    // A time may have been stored with a date in front of it.
    return QTime::fromString(s.right(8), QStringLiteral("HH:mm:ss"));
}

}  // namespace qm::data
