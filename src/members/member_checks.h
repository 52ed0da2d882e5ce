#pragma once

#include <QDate>
#include <QString>

namespace qm::data {
class Connection;
}
namespace qm::ui {
class Panel;
}

namespace qm::members {

struct MemberRecord;
struct MemberSettings;

// The first check a member sheet fails before its save, with the item to focus and what the
// window opens to show it.
struct MemberCheck {
    QString message;  // "" when every check passed
    QString key = QStringLiteral("OD_matricule");
    QString section;  // the tab-band item to tick ("Etat civil", "Conjoint", "Enfants"…), or ""
    int childGroup = 0;  // the child group `ENFANT` n to expand, 0 for none

    bool passed() const { return message.isEmpty(); }
};

struct MemberCheckContext {
    const MemberSettings& settings;
    QDate periodStart;           // the list's period start: ages are counted there
    qint64 editedEnr = 0;        // the member on the sheet; 0 for a new one
    const MemberRecord* loaded;  // as loaded: the IBAN and BIC are checked once the bank
                                 // details differ from it (always for a new member)
};

// The checks of a member sheet, in order, stopping at the first failure (`onControle`): number
// given, free and of the organisation's length; name, first names and title (the last two not
// for an outside member); entry dates (one that is no date is emptied), birth date and age
// (an age maximum of 0 sets no limit); spouse; children 1 to `NombreEnfants`; the RIB key;
// the IBAN and the BIC; then every other date and value that its column would refuse. Empty
// situation tags of the spouse and the children become "0".
MemberCheck checkMemberSheet(data::Connection& conn, ui::Panel& sheet, const ui::Panel& typePanel,
                             const MemberCheckContext& context);

}  // namespace qm::members
