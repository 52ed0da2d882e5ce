#pragma once

#include <QString>
#include <QVariant>

namespace qm::rules {

// Registration state `ACCORD_etat`: the sheets show the label and keep the code ("0" to "3") in
// the item's tag.
QString accordStateText(const QString& code);   // "En cours" for anything but 1, 2, 3
QString accordStateCode(const QString& label);  // exact label; anything else is "0"

// Order state `COMMANDE_etat` as the holiday-voucher sheet chooses it: codes 0 to 4.
QString orderStateText(const QString& code);   // "En cours" for anything but 1 to 4
QString orderStateCode(const QString& label);  // exact label; anything else is "0"

// Choice texts of the record-panel drop-down lists: entries joined by ";", empty ones included.
QString stateList(bool orderStates);
QString periodicityList();
QString civilityList();
// The title of a title code: 1 "Monsieur", 2 "Madame", 3 "Mademoiselle", empty for any other.
QString titleText(const QVariant& code);
// An empty entry, then 1 to the highest number of instalments (the ECHEANCE_nombre setting,
// 12 when it is empty or 0).
QString numberList(int highestInstalment);

}  // namespace qm::rules
