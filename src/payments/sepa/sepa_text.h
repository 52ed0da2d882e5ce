#pragma once

#include <QString>
#include <stdexcept>

#include "core/money.h"

namespace qm::payments::sepa {

// A value a bank file cannot carry, with the French message that names the field or the member.
class SepaError : public std::runtime_error {
public:
    explicit SepaError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The lengths the formats allow.
inline constexpr int kMaxIdentifier = 35;
inline constexpr int kMaxName = 70;
inline constexpr int kMaxRemittance = 140;

// A free text as banks accept it: accents folded, ligatures spelled out (œ → oe, ß → ss), every
// character outside the EPC set (a–z A–Z 0–9 / - ? : ( ) . , ' + space) turned into a space, runs
// of spaces collapsed, trimmed, then cut to `maxLength` (and trimmed again). May come back empty:
// the callers refuse an empty text by name.
QString epcText(const QString& text, int maxLength);

// An identifier (message, block, instruction, end-to-end, mandate): the EPC text without spaces
// around, with "//" reduced to "/" and no "/" at either end, cut to `maxLength`.
QString epcIdentifier(const QString& text, int maxLength);
// True when an identifier can be written as it is: 1 to 35 EPC characters, no "//", no "/" at
// either end.
bool isEpcIdentifier(const QString& text);
// True when every character is in the EPC set.
bool isEpcText(const QString& text);

// An IBAN or a BIC as the files carry them: blanks removed, upper case. Never cut.
QString compactUpper(const QString& text);
// The BIC pattern of the schemas: 4 letters bank, 2 letters country, location whose second
// character is no "O", optional 3-character branch.
bool isSchemaBic(const QString& bic);

// An amount of whole cents from 0.01 to 999,999,999.99, written "0.00" with a point.
QString amountText(core::Money amount);
// True when the amount can stand in a file: whole cents, 0.01 to 999,999,999.99.
bool isFileAmount(core::Money amount);

}  // namespace qm::payments::sepa
