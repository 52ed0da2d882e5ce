#include "data/query.h"

namespace qm::data {

using core::Money;

QVariant Query::value(const QString& name) const {
    const int i = q_.record().indexOf(name);
    return i < 0 ? QVariant() : q_.value(i);
}

Money Query::money(const QString& name) const {
    return Money::fromRaw(value(name).toLongLong());
}

Money Query::money(int i) const {
    return Money::fromRaw(q_.value(i).toLongLong());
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

QVariant toStorage(const QVariant& v, Engine engine) {
    if (!v.isValid() || v.isNull())
        return v;
    const int type = v.typeId();
    if (type == qMetaTypeId<Money>())
        return QVariant::fromValue<qlonglong>(v.value<Money>().raw());
    if (type == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (engine == Engine::SQLite) {
        if (type == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        if (type == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (type == QMetaType::QTime)
            return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    }
    return v;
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
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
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
