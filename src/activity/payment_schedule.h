#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "activity/activity_context.h"
#include "core/money.h"

namespace qm::activity {

struct ScheduleRequest {
    // What the result and the closing line are measured on: the family amount due, or the council's
    // on the sheets where the council pays the member.
    core::Money amount;
    // Only recolour the lines and recompute the result.
    bool resultOnly = false;
    // A fixed instalment (the loan's monthly instalment); otherwise the balance is shared out.
    std::optional<core::Money> instalment;
    // No instalment falls after it; what remains falls due on it (the loan's early repayment).
    QDate endDate;
    // The result reads from the council's side.
    bool reversed = false;
};

// A full rebuild measured on `amount`, no flag set.
inline ScheduleRequest scheduleOn(core::Money amount) {
    ScheduleRequest r;
    r.amount = amount;
    return r;
}

// Rebuilds the schedule panel from the payments panel and the schedule settings: recap blocks,
// the instalment lines up to the last one paid kept as they are, the remaining instalments
// generated at the chosen interval (rounded to whole units, the rest on the last line generated so
// that the lines add up to the balance), a closing line at the end date, the line colours and the
// result.
void BuildPaymentSchedule(const SheetPanels& sheet, const ScheduleRequest& request);

// The due dates of a schedule: the start, then every `periodMonths` (0 counts as 1) on the same
// day of the month or the last day of a shorter month; one date for a count of 0.
QList<QDate> BuildMonthlyDates(const QDate& start, int count, int periodMonths);

// Instalment and rest of a balance shared over `count` instalments: the instalment rounded to
// whole units (halves away from zero), the rest what the last one must add.
struct InstalmentSplit {
    core::Money instalment;
    core::Money rest;
};
InstalmentSplit splitBalance(core::Money balance, int count);

}  // namespace qm::activity
