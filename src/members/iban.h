#pragma once

#include <QString>

namespace qm::members {

// The IBAN of a French account from its bank details (bank code, branch code, account number,
// key): "FR", the check digits computed by ISO 13616 (mod 97-10, letters of the account number
// counted A = 10 … Z = 35), then the four parts. Empty when the parts do not make a French
// account (5 + 5 + 11 + 2 letters or digits) or when the key is not the key of the account:
// an IBAN is never built on wrong bank details.
QString ibanFromRib(const QString& bank, const QString& branch, const QString& account,
                    const QString& key);

// An IBAN, blanks ignored and any case: two letters, two check digits, 11 to 30 letters or
// digits (34 characters at most, 27 for France), and the mod 97-10 remainder 1.
bool isIbanValid(const QString& iban);

// A BIC, blanks ignored and any case: bank (4 letters), country (2 letters), place (2 letters
// or digits) and, optionally, branch (3 letters or digits).
bool isBicValid(const QString& bic);

// Messages of the bank checks.
inline const char16_t kWrongRibKey[] = u"La clé RIB du Compte bancaire est erronée !";  // 51000
inline const char16_t kWrongIban[] = u"Le code IBAN du Compte bancaire est erroné !";
inline const char16_t kWrongBic[] = u"Le code BIC du Compte bancaire est erroné !";

}  // namespace qm::members
