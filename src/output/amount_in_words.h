#pragma once

#include <QString>

#include "core/money.h"

namespace qm::output {

// Words of 1 to 99 as the cheque letters write them: no hyphens, "et" only in 21 to 71, no plural
// "s" on 80. Empty for 0 and anything above 99.
QString numberWordsUnder100(int n);

// An amount in French words for the cheque letters: "Deux cent vingt euros et cinquante
// centimes". The amount is first rounded to the cent with halves away from zero, as its figures
// are (0,125 is "Treize centimes", 0,995 is "Un euro"). Empty for an amount that rounds to zero
// or below and from one billion up.
QString amountInWords(core::Money amount);

// What a cheque letter prints of an amount: the amount rounded once to the cent, and that one
// value in figures and in words, so that the two can never tell different amounts. An amount
// that rounds to zero or below, or that reaches one billion, is refused with a French message
// and has neither figures nor words.
struct ChequeAmount {
    core::Money amount;  // rounded to the cent
    QString figures;     // "1 234,57 €"
    QString words;       // "Mille deux cent trente quatre euros et cinquante sept centimes"
    QString error;

    bool ok() const { return error.isEmpty(); }
};
ChequeAmount chequeAmount(core::Money amount);

}  // namespace qm::output
