#include "accounting/split_arrays.h"

namespace qm::accounting {

using core::Money;

bool SplitArrays::eligible(int i) const {
    return i < accounts.size() && !accounts[i].isEmpty() && !amount(i).isZero();
}

namespace {

// amount × numerator / denominator, to the cent, halves away from zero.
Money share(Money amount, Money numerator, Money denominator) {
    const __int128 product = __int128(amount.raw()) * numerator.raw();
    const __int128 cent = __int128(denominator.raw()) * 100;
    __int128 q = product / cent;
    const __int128 r = product % cent;
    // |r| / |cent| >= 1/2 moves away from zero.
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const __int128 absCent = cent < 0 ? -cent : cent;
    if (twice >= absCent)
        q += ((product < 0) != (cent < 0)) ? -1 : 1;
    return Money::fromCents(std::int64_t(q));
}

}  // namespace

bool CheckAllocation(Money payment, SplitArrays& split) {
    while (split.amounts.size() < split.accounts.size()) split.amounts.append(Money());
    Money sum;
    int candidate = -1;
    int firstEligible = -1;
    for (int i = 0; i < split.size(); ++i) {
        if (!split.eligible(i))
            continue;
        if (firstEligible < 0)
            firstEligible = i;
        const Money a = split.amounts[i];
        sum += a;
        if (payment > Money()) {
            if (a > Money() && (candidate < 0 || a > split.amounts[candidate]))
                candidate = i;
        } else if (a < Money() && (candidate < 0 || a < split.amounts[candidate])) {
            candidate = i;
        }
    }
    if (sum.isZero())
        return false;
    if ((payment - sum).isZero())
        return true;
    // No line on the payment's side of zero: the first line takes the rest when it is posted,
    // the first eligible line otherwise, so that the posted shares still add up.
    if (candidate < 0)
        candidate = split.eligible(0) ? 0 : firstEligible;
    Money total;
    for (int i = 0; i < split.size(); ++i) {
        if (!split.eligible(i))
            continue;
        split.amounts[i] = share(split.amounts[i], payment, sum);
        total += split.amounts[i];
    }
    split.amounts[candidate] += payment - total;
    return true;
}

void MergeAmountsByKeys(SplitArrays& split) {
    SplitArrays merged;
    for (int i = 0; i < split.size(); ++i) {
        const QString account = split.accounts[i];
        if (account.isEmpty())
            continue;
        const QString analytic = split.analytic(i);
        int found = -1;
        for (int j = 0; j < merged.size(); ++j)
            if (merged.accounts[j] == account && merged.analytics[j] == analytic) {
                found = j;
                break;
            }
        if (found >= 0) {
            merged.amounts[found] += split.amount(i);
        } else {
            merged.accounts << account;
            merged.analytics << analytic;
            merged.amounts << split.amount(i);
        }
    }
    split = merged;
}

}  // namespace qm::accounting
