#pragma once

#include <QString>
#include <optional>

#include "core/money.h"

namespace qm::accounting::reports {

using core::Money;

// An amount cell: empty for zero, else "1 234,56".
QString amountText(Money amount);
QString amountText(const std::optional<Money>& amount);
// A balance: "1 234,56 Db" (debit), "1 234,56 Cr" (credit), or the zero amount alone.
QString balanceText(Money debitLessCredit);
inline QString balanceText(Money debit, Money credit) {
    return balanceText(debit - credit);
}

// The label of an account class, from the first character of the account number ("Capitaux" …
// "Produits"); empty for any other character.
QString classLabel(QChar first);

// Debit and credit of a signed amount: a positive amount is a debit, a negative one a credit
// (as a positive amount), zero neither.
struct Movement {
    Money debit;
    Money credit;
    static Movement of(Money signedAmount) {
        return signedAmount > Money() ? Movement{signedAmount, Money()}
                                      : Movement{Money(), -signedAmount};
    }
    Movement& operator+=(const Movement& o) {
        debit += o.debit;
        credit += o.credit;
        return *this;
    }
    Money balance() const { return debit - credit; }
    bool isZero() const { return debit == Money() && credit == Money(); }
};

}  // namespace qm::accounting::reports
