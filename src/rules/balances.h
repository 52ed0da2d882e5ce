#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/money.h"
#include "rules/panel_items.h"
#include "rules/sql_fragment.h"

namespace qm::core {
class Clock;
}
namespace qm::data {
class Connection;
class Dialect;
class Query;
}  // namespace qm::data

namespace qm::rules {

// What the family owes for the registration shown on a sheet: `registration` is the sheet's first
// record panel (state code in the tag of `ACCORD_etat`), `totals` its totals and cancellation
// panel. A non-empty `reason` (the short-leisure cancellation reason) owes nothing. On a sheet
// with cancellations, only accepted or postponed registrations owe, and an accepted cancellation
// owes its remaining cost less the council's kept share (nothing when positive and discounted by
// the outside body); elsewhere only a refused registration owes nothing. Cost items (`COUT_…`)
// replace the totals where the sheet has them.
core::Money familyAmountDue(PanelItems& registration, PanelItems& totals, const QString& reason);
// What the council pays for that registration, aware of an accepted cancellation the same way.
core::Money ceAmountDue(PanelItems& registration, PanelItems& totals);

// The SQL pieces below go into list queries over ACTIVITES, which compute every row's balance
// themselves. They carry no leading keyword; their bound values come in the order of their "?".
// `totalFactorColumn`, when given, is an ACTIVITES column the total is multiplied by (the
// short-leisure list scales by its cancellation column); it must be in the catalogue.

// Registrations whose family share is not settled (total less payments not 0, state not 0); with
// `includeInProgress` every registration in progress as well. `paidOnly` counts only lines with a
// payment mode.
SqlFragment familyBalanceFilter(const data::Dialect& dialect, bool includeInProgress, bool paidOnly,
                                const QString& totalFactorColumn = {});
// The same on the council share, for the activities where the council pays the member.
SqlFragment ceBalanceFilter(const data::Dialect& dialect, bool includeInProgress, bool paidOnly,
                            const QString& totalFactorColumn = {});

// Two select items: `REGLEMENT_total` (payments, Null without lines) and `REGLEMENT_reste` (the
// council's or the family's total less the payments).
SqlFragment registrationTotals(const data::Dialect& dialect, bool council, bool paidOnly,
                               const QString& totalFactorColumn = {});

// The select item `REGLEMENT_reste` of the direct-debit and transfer batches: the scheduled
// instalments due by the date that are neither paid nor posted, or, when there are none, the
// family total less every payment. A `dateText` that is no date becomes today's date, and the
// caller's text receives it.
SqlFragment scheduleTotal(const data::Dialect& dialect, QString& dateText,
                          const core::Clock& clock);

// ",TOTAL_famille,TOTAL_ce,TOTAL_total": appended to a select list.
QString totalColumnNames();

// The six payment columns of a list or history row, in this order: `REGLEMENT_total`,
// `REGLEMENT_reste`, `TOTAL_famille`, `TOTAL_ce`, `TOTAL_total`, `TOTAL_reste`. The activity's
// balance side (found by code without case) decides: no balance carries 0 as payments and
// balance; the council's side the payments less the council share; the family's side (and any
// code that names no activity) the family share less the payments, which with a valid `dueDate`
// also count the unpaid instalments due on or after it.
SqlFragment BuildPaymentTotalsColumns(const data::Dialect& dialect, const QString& activityCode,
                                      const QDate& dueDate = {});
// The same counting only the payment lines that have a payment mode, without a due date.
SqlFragment BuildPaymentTotalsColumnsPaid(const data::Dialect& dialect,
                                          const QString& activityCode);

// Allocations (`ALLOCATION_n_1`) a member took in a year, registered by the date, every activity
// and state, the registration `enrText` left out (nothing for "0"). nullopt without a query when
// the member or the year is empty or the date is no date, and when there is no row.
std::optional<core::Money> periodAllocation(data::Connection& conn, const QString& member,
                                            const QString& year, const QString& enrText,
                                            const QString& dateText);

// First names, a space and name of the first ticked participant row (`AD_check1`, `AD_check2`…);
// "" when none is ticked.
QString firstCheckedParticipantName(PanelItems& registration);

// "2 adultes, 1 invité": the head counts of a registration, Null and 0 left out; companions only
// when asked.
QString participantsSummary(const QVariant& adults, const QVariant& children,
                            const QVariant& guests, const QVariant& companions,
                            bool includeCompanions);
// The same from a query row carrying the four `NOMBRE_…` columns of ACTIVITES.
QString participantsSummary(const data::Query& row, bool includeCompanions);

}  // namespace qm::rules
