#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace qm::core {

// Two-digit years as typed: 00–29 are 2000–2029, 30–99 are 1930–1999.
int expandTwoDigitYear(int twoDigitYear);

// The one reader of a day, from what a user types, a sheet shows, a list holds or a file stores:
// - a QDate, or the day of a QDateTime;
// - a text in French order, "dd/MM/yyyy" or "d/M/yy" (one or two digits for day, month and short
//   year), with "/", "-" or "." between the parts;
// - typed without separators: "ddMMyyyy", "ddMMyy" or "dMMyy";
// - the stored form "yyyy-MM-dd", alone or as the start of a date-time ("yyyy-MM-dd HH:mm:ss", or
//   with a 'T');
// - when `today` is valid, a day and a month alone ("15/03") in the year of `today`.
// Two-digit years follow expandTwoDigitYear. Surrounding blanks are ignored. Anything else, or a
// day that does not exist, gives an invalid QDate.
QDate readDate(const QVariant& value, const QDate& today = {});
// "dd/MM/yyyy"; empty for an invalid date.
QString formatFrenchDate(const QDate& date);

// Canonical texts of the stored columns: 'yyyy-MM-dd', 'yyyy-MM-dd HH:mm:ss', 'HH:mm:ss'.
// Empty for an invalid value.
QString toIsoDate(const QDate& date);
QString toIsoDateTime(const QDateTime& dateTime);
QString toIsoTime(const QTime& time);
// Their strict reading back, for what our layer stored; invalid when the text is not in that
// shape. A date-time also reads with a 'T' between date and time, and a date alone as midnight.
// Date-times are local times.
QDate fromIsoDate(const QString& text);
QDateTime fromIsoDateTime(const QString& text);
QTime fromIsoTime(const QString& text);

// Age in whole years at a date: the birthday counts from its own day (someone born on
// 29 February turns a year older on 1 March of a common year). 0 when a date is invalid, as
// the sheets count a missing birth date; negative when `at` comes before the birth.
int ageAt(const QDate& birth, const QDate& at);

QDate firstDayOfMonth(const QDate& date);
QDate lastDayOfMonth(const QDate& date);
QDate firstDayOfYear(const QDate& date);
QDate lastDayOfYear(const QDate& date);

// Days from `from` included to `to` excluded, so that a period filter becomes
// "column >= from AND column < to" on date and date-time columns alike.
struct DateRange {
    QDate from;
    QDate to;

    static DateRange day(const QDate& date);
    static DateRange monthOf(const QDate& date);
    static DateRange yearOf(const QDate& date);
    static DateRange year(int year);
    // First and last day both included.
    static DateRange between(const QDate& first, const QDate& last);
    // The week of a date as week numbers count it in period filters: weeks begin on Sunday and
    // week 1 is the one holding 1 January, so the week is cut at the ends of the year.
    static DateRange weekOf(const QDate& date);

    bool isValid() const { return from.isValid() && to.isValid(); }
    bool isEmpty() const { return !isValid() || to <= from; }
    bool contains(const QDate& date) const;
    bool contains(const QDateTime& dateTime) const;
    // The last day included.
    QDate last() const { return to.addDays(-1); }
    QDateTime fromDateTime() const { return from.startOfDay(); }
    QDateTime toDateTime() const { return to.startOfDay(); }

    bool operator==(const DateRange&) const = default;
};

}  // namespace qm::core
