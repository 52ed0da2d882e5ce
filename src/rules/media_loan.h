#pragma once

#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::rules {

// The price of lending a media item on a date: the item's type and medium choose a loan rule
// without nature valid at the date, the rule names a tariff valid at the date. A novelty (bought
// at most `MEDIA_nouveaute_jours` days before, not after the date) takes the novelty amount or rate
// when the tariff has one; otherwise the normal amount, else the normal rate of the item's value.
// A fixed amount comes back in plain form ("1,5"), a rate's result with two decimals ("1,50"); ""
// when there is no price or the date is no date. `member` takes no part in the price.
// With `withAccounts`, `productAccount` and `analyticCode` receive the tariff's income account and
// analytic code ("" when missing or "0"); they are left alone otherwise.
QString mediaLoanPrice(data::Connection& conn, const QString& mediaId, const QString& date,
                       const QString& member, bool withAccounts, QString* productAccount = nullptr,
                       QString* analyticCode = nullptr);

}  // namespace qm::rules
