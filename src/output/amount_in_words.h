#pragma once

#include <QString>

#include "core/money.h"

namespace qm::output {

// Words of 1 to 99 as the cheque letters write them: no hyphens, "et" only in 21 to 71, no plural
// "s" on 80. Empty for 0 and anything above 99.
QString numberWordsUnder100(int n);

// An amount in French words for the cheque letters: "Deux cent vingt euros et cinquante
// centimes". The cents are rounded half to even and a rounding up to a whole euro carries over
// (0,995 is "Un euro"). Empty for zero, for a negative amount and from one billion up.
QString amountInWords(core::Money amount);

}  // namespace qm::output
