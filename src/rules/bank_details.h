#pragma once

#include <QString>

namespace qm::rules {

// An IBAN for display: spaces removed; a French IBAN (27 characters) in six groups of four and one
// of three; a longer one in groups of four, every character kept (the sheets save what they show);
// 26 characters or fewer as they are, ungrouped.
QString formatIban(const QString& iban);

// The two-digit key of a French account number (bank code 5, branch 5, account 11 = 21
// characters); letters count by the RIB letter table, other characters are dropped. Empty when the
// text is not 21 characters long or fewer than six digits remain.
QString ComputeRibKey(const QString& rib);

// True when the account is foreign (no key test) or when `key` is exactly ComputeRibKey(rib):
// "07" and "7" differ, an empty key is never right.
bool isRibKeyValid(const QString& rib, const QString& key, bool foreignAccount);

}  // namespace qm::rules
