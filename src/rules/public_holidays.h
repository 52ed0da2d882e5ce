#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <functional>

namespace qm::rules {

// Easter Sunday of a Gregorian year (from 1583); an invalid date before.
QDate easterSunday(int year);

// The French public holidays of a year, in date order, each day once: 1 January, Easter Monday, 1
// May, 8 May, Ascension, Whit Monday, 14 July, 15 August, 1 November, 11 November, 25 December.
// Empty before 1583. Seeds the public holidays of a new database.
QList<QDate> frenchPublicHolidays(int year);

using HolidayTest = std::function<bool(const QDate&)>;

// Days from Monday to Friday between the two dates, both included, that are not holidays. The
// from date is always examined once, even after the to date; 0 when either date is invalid.
// The holidays come from the caller (the public-holiday rows, read once for the whole count).
int workingDaysBetween(const QDate& from, const QDate& to, const HolidayTest& isHoliday);
int workingDaysBetween(const QDate& from, const QDate& to, const QSet<QDate>& holidays);

}  // namespace qm::rules
