#pragma once

#include <QLocale>
#include <QString>

#include "core/money.h"

namespace qm::core {

// The regional settings of the program: French/France whatever the machine says.
const QLocale& frenchLocale();

// A number written without a format: decimal comma, no grouping, no trailing zeros, at most 15
// significant digits and an exponent beyond them ("12,5", "1E+16").
QString formatGeneral(double value);
// The same for an amount, exact to its four decimals ("2,5", "12", "-0,0001").
QString formatGeneral(Money amount);
// A whole number with the French grouping ("1 234 567", U+202F between groups).
QString formatInteger(qint64 value);
// A fixed number of decimals (0 to 4), halves away from zero, no grouping: the "0" and "0.0000"
// formats ("3", "0,1250").
QString formatFixed(Money amount, int decimals);
// A fraction as a percentage with two decimals: 0,125 gives "12,50%".
QString formatPercent(Money fraction);
QString formatPercent(double fraction);

}  // namespace qm::core
