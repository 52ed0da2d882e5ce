#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "rules/panel_items.h"

namespace qm::data {
class Connection;
}

namespace qm::members {

// The entries of a member-sheet item's drop-down, built afresh at each opening: fixed texts,
// the values stored already (distinct, ascending), the situations and dependant kinds (keyed by
// their code), the reference years (newest first), the health-insurance contracts and tariffs in
// force at the period start. `itemText` reads another item of the sheet (the title, the agency,
// the chosen contract, a child's birth date). An unknown key gets no entry.
QList<rules::DropDownEntry> memberDropDown(data::Connection& conn, const QString& key,
                                           const std::function<QString(const QString&)>& itemText,
                                           const QDate& periodStart);

// Words with a capital at the start of each, the rest in lower case ("jean marc" → "Jean Marc"):
// how first names are written unless the settings want them in capitals.
QString capitalisedWords(const QString& text);

}  // namespace qm::members
