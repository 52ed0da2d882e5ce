#pragma once

#include "accounting/ledger.h"

namespace qm::core {
class MessageService;
}

namespace qm::accounting {

// Removes registration `registration` with its audit copies, till lines, payment lines and the
// accounting entries of its invoice, credit note and payment and refund lines, in one
// transaction, holding the registration's row lock. An entry that is reconciled, lettered,
// remitted or gone refuses the whole removal, telling which part blocks it; a validated entry,
// or one of a year that no longer receives postings, is reversed rather than deleted. When
// entries are to go, the user confirms first, with their number. True when removed.
bool DeleteActivityEntries(Ledger& ledger, core::MessageService& messages, qint64 registration);

// Removes a registration and its audit copies without touching the till or the accounting.
bool DeleteActivityLog(Ledger& ledger, qint64 registration);

}  // namespace qm::accounting
