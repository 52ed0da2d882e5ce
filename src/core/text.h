#pragma once

#include <QString>

namespace qm::core {

// Equality ignoring case, accented letters included ("Été" equals "ÉTÉ").
bool equalsNoCase(const QString& a, const QString& b);

// Removes the space character (code 32) at both ends and nothing else: tabs, line breaks and
// no-break spaces stay.
QString trimSpaces(const QString& text);

// The number at the start of a text, read the way stored texts are turned into numbers: blanks
// (space, tab, line breaks) are skipped wherever they stand, an optional sign, digits, one point
// as the decimal separator and an exponent ("1E3"); the reading stops at the first character
// that cannot continue the number. "12,5" gives 12, "3 000" gives 3000, "abc" gives 0. Callers
// truncate it themselves for whole-number columns.
double leadingNumber(const QString& text);

}  // namespace qm::core
