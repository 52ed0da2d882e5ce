#pragma once

#include <QDate>
#include <QList>

namespace qm::core {

// Easter Sunday of a Gregorian year (from 1583); an invalid date before.
QDate easterSunday(int year);

// The French public holidays of a year, in date order, each day once: 1 January, Easter Monday, 1
// May, 8 May, Ascension, Whit Monday, 14 July, 15 August, 1 November, 11 November, 25 December.
// Empty before 1583. Kept here so that a new database can be seeded with them.
QList<QDate> frenchPublicHolidays(int year);

}  // namespace qm::core
