#pragma once

#include <QString>

#include "rules/bank_details.h"

namespace qm::members {

// The IBAN of a French account from its bank details (bank code, branch code, account number,
// key): "FR", the check digits computed by ISO 13616 (mod 97-10, letters of the account number
// counted A = 10 … Z = 35), then the four parts. Empty when the parts do not make a French
// account (5 + 5 + 11 + 2 letters or digits) or when the key is not the key of the account:
// an IBAN is never built on wrong bank details.
QString ibanFromRib(const QString& bank, const QString& branch, const QString& account,
                    const QString& key);

// The IBAN and BIC checks and their messages are the shared ones (rules/bank_details.h).
using rules::isBicValid;
using rules::isIbanValid;
using rules::kWrongBic;
using rules::kWrongIban;
using rules::kWrongRibKey;

}  // namespace qm::members
