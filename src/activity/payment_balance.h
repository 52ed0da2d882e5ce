#pragma once

#include <QString>
#include <optional>

#include "activity/activity_context.h"
#include "core/check_failure.h"
#include "core/money.h"

namespace qm::activity {

// What the family owes for the registration shown (0 with a cancellation reason, for a refused
// registration, or before acceptance on the sheets with a cancellation panel).
core::Money familyAmountDue(const SheetPanels& sheet, const QString& cancelReason = {});
// What the council pays for the registration shown (0 unless accepted or postponed).
core::Money ceAmountDue(const SheetPanels& sheet);

// What remains owed on `base` once the deposit, the payments, the refunds (added back), the
// amounts paid on the schedule and the lines held aside are counted, leaving out the edited item.
// For a refund item the answer is the amount to refund (the balance negated).
core::Money PaymentBalance(const SheetPanels& sheet, const QString& editedKey, core::Money base);

// Gives the deposit, payment and refund items their editable kinds again (after a registration
// with posted lines was shown). ShowPaymentFields is the loan sheet's: no deposit, plain text
// amounts.
void ShowDepositFields(ui::Panel& payments);
void ShowPaymentFields(ui::Panel& payments);

// The first amount of the payments or schedule panel that does not read as an amount: an amount
// that does not read must not be saved as 0 without a word.
std::optional<core::CheckFailure> CheckPaymentItems(const SheetPanels& sheet);

}  // namespace qm::activity
