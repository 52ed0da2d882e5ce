#pragma once

#include <QString>
#include <optional>

namespace qm::core {
class Clock;
}
namespace qm::data {
class Connection;
}

namespace qm::members {

// What the buttons of the member sheet put into its items (they change the sheet only; the save
// stores them). Each answers the new value, or a French message when it refuses.
struct ButtonResult {
    QString value;
    QString message;  // "" when the value is given
    bool ok() const { return message.isEmpty(); }
};

// The next member number: the highest numeric number plus one, on `length` digits when the
// organisation sets a length (0: unpadded). Numbers that are not all digits take no part. No
// member yet: nothing (nullopt). A number that does not fit the length is refused.
std::optional<ButtonResult> nextMemberNumber(data::Connection& conn, int length);

// The IBAN button: the French IBAN of the bank details, with its check digits, grouped by four.
// Refused with message 51000 when the key is not the key of the account.
ButtonResult ibanButton(const QString& bank, const QString& branch, const QString& account,
                        const QString& key);

// The account holder: "MME" for "Madame", else "M.", the name and the first names in capitals.
QString accountHolder(const QString& title, const QString& name, const QString& firstNames);

// The photo button: the chosen file's name relative to the photo folder. Refused with a message
// when the file is not inside that folder, or when no photo folder is set up.
ButtonResult photoName(const QString& photoFolder, const QString& chosenPath);
// The picture file of a photo name, "" when there is none.
QString photoPath(const QString& photoFolder, const QString& name);

// The mandate button: a new SEPA mandate reference that no member holds yet (the save checks it
// again inside its transaction); the sheet ticks `OD_rum_seqtp` with it.
QString drawMandateReference(data::Connection& conn, const core::Clock& clock);

}  // namespace qm::members
