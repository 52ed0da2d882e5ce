#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::members {

// The list side bar's "Clé RIB" check: the members (by Enr) whose bank code is set and whose
// RIB key is wrong (a foreign account never is).
QList<qint64> membersWithWrongRibKey(data::Connection& conn);
// Title of the question that follows: "2 RIB erroné(s)".
QString wrongRibTitle(int count);

// The title of the printed list: "Adhérents", " [" the chosen state "]" for "Actifs",
// "Retraités", "Extérieurs", "Sortis", "Suspendus" or "Pré-retraités", " au " and the period
// start as shown.
QString memberListTitle(const QString& stateCaption, const QString& periodStart);

// A member number read from a cell of the list: trimmed and, while the numbers are drawn as
// barcodes, without the barcode's start and stop marks.
QString memberNumberFromCell(const QString& cell, bool barcodes);

}  // namespace qm::members
