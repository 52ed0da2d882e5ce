#pragma once

#include "activity/activity_commands.h"
#include "payments/batches/sepa_runs.h"
#include "payments/batches/transfer_batches.h"
#include "rules/activity_registry/activity_descriptor.h"

namespace qm::payments {

// The credit transfer of what the council owes on the registrations selected in an activity's
// list (a loan, a day-camp allowance, a refund): one transaction per registration, whatever its
// member. Which registrations qualify, what is paid and how it is posted are the activity's
// transfer data. The phases are those of the other transfer runs, without e-mail; after a commit
// the list's side bar shows the batch just paid.
SepaRunOutcome WriteLoanCreditTransfer(SepaRunContext& context, activity::ActivityListForm& list,
                                       ui::ActivityListState& state,
                                       const rules::ActivityTransfer& activity,
                                       const SepaRunInput& input);

// The list's side bar once a batch is paid: the state "Virements" of the execution date, the
// filter by cell off, and the unpaid tick off, whose own handling then hides the batch items and
// queries the list again.
void ShowPaidTransferBatch(activity::ActivityListForm& list, ui::ActivityListState& state,
                           const QString& dateText);

// What the "Virements" and "VirementsPrêts" items of an activity's list run once their dialog
// is confirmed.
TransferBatch::Run loanTransferRun(activity::ActivityListForm& list, SepaRunContext context,
                                   rules::ActivityTransfer activity);

}  // namespace qm::payments
