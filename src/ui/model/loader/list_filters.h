#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/dates.h"
#include "rules/sql_fragment.h"
#include "ui/model/loader/grid_loader.h"

namespace qm::ui {

class GroupedList;

// The registration period of an activity list: registrations of the day, the week or the month
// of a reference date, or all of them.
enum class RegistrationPeriod { Day, Week, Month, All };

// The setting `INSCRIPTIONS_aperçu`: "de la Journée", "de la Semaine", "du Mois"; anything
// else (empty included) is all.
RegistrationPeriod registrationPeriodFromSetting(const QString& setting);
// The side-bar option of a period: "InscriptionsJour", "InscriptionsSemaine",
// "InscriptionsMois", "InscriptionsToutes".
QString registrationPeriodItem(RegistrationPeriod period);
// The first ticked of day, week and month; all when none is.
RegistrationPeriod chosenRegistrationPeriod(bool day, bool week, bool month);

// The days of the period around the reference date, computed here rather than in SQL. Weeks run
// from Sunday and are cut at the ends of the year, as week numbers of a year count them. All
// periods (or an invalid date) give an invalid range.
core::DateRange registrationPeriodRange(RegistrationPeriod period, const QDate& reference);
// "(expr >= ? AND expr < ?)" with the range bound; empty for all registrations.
rules::SqlFragment registrationPeriodCondition(const QString& dateExpression,
                                               RegistrationPeriod period, const QDate& reference);

// The state options a header shows: the first existing and ticked state option, overridden by
// a ticked payment option (cheque letters, transfers, and direct debits when asked). The date
// item of a payment option is enabled exactly when one is chosen.
struct StateFilterChoice {
    QString item;  // empty when nothing is ticked
    bool paymentChosen = false;
};
StateFilterChoice chosenStateFilter(const std::function<bool(const QString&)>& existsAndTicked,
                                    bool withPayments, bool withDirectDebits = false);

// The filter by selection taken from the list's current cell: the cell's typed value on the
// entry of the column table whose caption is the column's key, and the side bar's caption
// "<header> : <shown text>". Inactive (nullopt) on a heading, a subtotal or the totals line.
struct CellFilter {
    SelectionFilter filter;
    QString caption;
};
std::optional<CellFilter> filterFromCell(const GroupedList& list, int row, int column,
                                         const QList<ColumnEntry>& columns);

}  // namespace qm::ui
