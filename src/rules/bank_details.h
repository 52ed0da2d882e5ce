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

// An IBAN, blanks ignored and any case: two letters, two check digits, 11 to 30 letters or
// digits (34 characters at most, 27 for France), and the mod 97-10 remainder 1.
bool isIbanValid(const QString& iban);

// A BIC, blanks ignored and any case: bank (4 letters), country (2 letters), place (2 letters
// or digits) and, optionally, branch (3 letters or digits).
bool isBicValid(const QString& bic);

// A SEPA creditor identifier, blanks ignored and any case: country (2 letters), two check
// digits, a business code of three letters or digits (not checked), then the national
// identifier (6 letters or digits in France, 13 characters in all); the check digits are the
// mod 97-10 ones of the national identifier followed by the country code.
bool isCreditorIdValid(const QString& identifier);

// The remainder by 97 of the number a text writes, letters counting A = 10 … Z = 35 (the
// ISO 7064 reading of IBANs and creditor identifiers); -1 when the text holds anything but
// ASCII capitals and digits.
int mod97(const QString& text);

// Messages of the bank checks.
inline const char16_t kWrongRibKey[] = u"La clé RIB du Compte bancaire est erronée !";  // 51000
inline const char16_t kWrongIban[] = u"Le code IBAN du Compte bancaire est erroné !";
inline const char16_t kWrongBic[] = u"Le code BIC du Compte bancaire est erroné !";
inline const char16_t kWrongCreditorId[] = u"L'identifiant créancier SEPA est erroné !";

}  // namespace qm::rules
