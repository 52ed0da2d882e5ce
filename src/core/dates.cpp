#include "core/dates.h"

#include <QStringList>

namespace qm::core {

namespace {

bool allDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

int number(QStringView s) {
    return s.toInt();
}

QDate makeDate(QStringView day, QStringView month, QStringView year) {
    if (!allDigits(day) || !allDigits(month) || !allDigits(year))
        return {};
    if (day.size() > 2 || month.size() > 2)
        return {};
    int y = number(year);
    if (year.size() <= 2)
        y = expandTwoDigitYear(y);
    else if (year.size() != 4)
        return {};
    const int m = number(month), d = number(day);
    if (!QDate::isValid(y, m, d))
        return {};
    return QDate(y, m, d);
}

// A fixed layout: exactly the given length, digits where the pattern has them.
bool hasShape(QStringView s, QStringView shape) {
    if (s.size() != shape.size())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool digit = s[i].unicode() >= '0' && s[i].unicode() <= '9';
        if (shape[i] == u'9' ? !digit : s[i] != shape[i])
            return false;
    }
    return true;
}

}  // namespace

int expandTwoDigitYear(int twoDigitYear) {
    return twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

QDate readDate(const QVariant& value, const QDate& today) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString s = value.toString().trimmed();
    if (s.size() >= 10 && (s.size() == 10 || s[10] == u' ' || s[10] == u'T'))
        if (const QDate stored = fromIsoDate(s.left(10)); stored.isValid())
            return stored;
    if (s.contains(u'/') || s.contains(u'-') || s.contains(u'.')) {
        const QStringList parts = QString(s).replace(u'-', u'/').replace(u'.', u'/').split(u'/');
        if (parts.size() == 3)
            return makeDate(parts[0], parts[1], parts[2]);
        if (parts.size() == 2 && today.isValid())
            return makeDate(parts[0], parts[1], QString::number(today.year()));
        return {};
    }
    if (!allDigits(s))
        return {};
    const QStringView v(s);
    switch (s.size()) {
        case 8:
            return makeDate(v.mid(0, 2), v.mid(2, 2), v.mid(4, 4));
        case 6:
            return makeDate(v.mid(0, 2), v.mid(2, 2), v.mid(4, 2));
        case 5:
            return makeDate(v.mid(0, 1), v.mid(1, 2), v.mid(3, 2));
        default:
            return {};
    }
}

QString formatFrenchDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString toIsoDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString toIsoDateTime(const QDateTime& dateTime) {
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                              : QString();
}

QString toIsoTime(const QTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QDate fromIsoDate(const QString& text) {
    if (!hasShape(text, u"9999-99-99"))
        return {};
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QTime fromIsoTime(const QString& text) {
    if (!hasShape(text, u"99:99:99"))
        return {};
    return QTime::fromString(text, QStringLiteral("HH:mm:ss"));
}

QDateTime fromIsoDateTime(const QString& text) {
    if (text.size() == 10) {
        const QDate d = fromIsoDate(text);
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    if (text.size() != 19 || (text[10] != u' ' && text[10] != u'T'))
        return {};
    const QDate d = fromIsoDate(text.left(10));
    const QTime t = fromIsoTime(text.mid(11));
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

int ageAt(const QDate& birth, const QDate& at) {
    if (!birth.isValid() || !at.isValid())
        return 0;
    int years = at.year() - birth.year();
    // Compared as "MMdd": not yet the birthday this year.
    if (birth.month() * 100 + birth.day() > at.month() * 100 + at.day())
        --years;
    return years;
}

QDate firstDayOfMonth(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate lastDayOfMonth(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), date.daysInMonth()) : QDate();
}

QDate firstDayOfYear(const QDate& date) {
    return date.isValid() ? QDate(date.year(), 1, 1) : QDate();
}

QDate lastDayOfYear(const QDate& date) {
    return date.isValid() ? QDate(date.year(), 12, 31) : QDate();
}

DateRange DateRange::day(const QDate& date) {
    if (!date.isValid())
        return {};
    return {date, date.addDays(1)};
}

DateRange DateRange::monthOf(const QDate& date) {
    if (!date.isValid())
        return {};
    const QDate first = firstDayOfMonth(date);
    return {first, first.addMonths(1)};
}

DateRange DateRange::yearOf(const QDate& date) {
    if (!date.isValid())
        return {};
    return year(date.year());
}

DateRange DateRange::year(int year) {
    return {QDate(year, 1, 1), QDate(year + 1, 1, 1)};
}

DateRange DateRange::between(const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid())
        return {};
    return {first, last.addDays(1)};
}

DateRange DateRange::weekOf(const QDate& date) {
    if (!date.isValid())
        return {};
    // dayOfWeek: Monday 1 … Sunday 7; days since the Sunday that begins the week.
    const int sinceSunday = date.dayOfWeek() % 7;
    QDate from = date.addDays(-sinceSunday);
    QDate to = from.addDays(7);
    const DateRange y = yearOf(date);
    if (from < y.from)
        from = y.from;
    if (to > y.to)
        to = y.to;
    return {from, to};
}

bool DateRange::contains(const QDate& date) const {
    return date.isValid() && !isEmpty() && date >= from && date < to;
}

bool DateRange::contains(const QDateTime& dateTime) const {
    return dateTime.isValid() && contains(dateTime.date());
}

}  // namespace qm::core
