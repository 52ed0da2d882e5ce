#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"

namespace qm::accounting {

// The article or activity lines a sales-type sheet posts with a payment: one account, analytic
// code and amount per line, in the sheet's order. An eligible line has an account and an amount
// other than zero.
struct SplitArrays {
    QStringList accounts;
    QStringList analytics;
    QList<core::Money> amounts;

    int size() const { return int(accounts.size()); }
    bool eligible(int i) const;
    QString analytic(int i) const { return i < analytics.size() ? analytics[i] : QString(); }
    core::Money amount(int i) const { return i < amounts.size() ? amounts[i] : core::Money(); }
};

// Spreads `payment` over the eligible lines in proportion to their amounts, each share rounded
// to the cent (halves away from zero), the rounding rest on one eligible line (the greatest
// amount on the payment's side of zero, else the first eligible line), so that the shares add up
// to the payment exactly. The amounts are rewritten in place. False, with nothing changed, when
// the eligible amounts add up to zero (or there is none).
bool CheckAllocation(core::Money payment, SplitArrays& split);

// Merges lines of the same account and analytic code (compared exactly) into one, keeping the
// order of first appearance; lines without an account are dropped.
void MergeAmountsByKeys(SplitArrays& split);

}  // namespace qm::accounting
