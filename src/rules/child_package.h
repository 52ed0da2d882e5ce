#pragma once

#include <QString>

#include "core/money.h"

namespace qm::data {
class Connection;
}

namespace qm::rules {

// Whether the short-leisure product draws on the child package; always false while the option
// `OPTION_forfait_enfance` is off.
bool productChildPackage(data::Connection& conn, const QString& productId);

// How much of a child's package (`PARTICIPANT_forfait_enfance`) the person's short-leisure
// participations starting from `from` to `to` (both included; open without `to`) already used,
// every state, products that draw on the package only, `excludedProductId` left out ("0" none).
// 0 without a query for an empty or unreadable from date or a person id that holds no number.
core::Money childPackageUsed(data::Connection& conn, const QString& excludedProductId,
                             const QString& personId, const QString& from, const QString& to);

// Family holidays ("VF"): a grid's label; the years of the seasons, highest first, joined by ";".
QString vfGridLabel(data::Connection& conn, const QString& year, const QString& gridId);
QString vfYears(data::Connection& conn);
QString vfYearsWithGrids(data::Connection& conn);
// The year of the family-holiday season covering the date, "" for none; `season`, when given,
// receives its season number (left as it was when no season covers the date).
QString vfSeasonOf(data::Connection& conn, const QString& date, QString* season = nullptr);
// The label of the formula of the date's season year; "" when no season covers the date.
QString vfFormulaLabel(data::Connection& conn, const QString& date, int formulaId);

}  // namespace qm::rules
