#pragma once

#include <QString>

namespace qm::data {
class Connection;
}

namespace qm::rules {

// The next number of the series of a year and document type ("FA" invoices, "AV" credit notes),
// kept in PIECES. The counter row is incremented in place by one statement, or created on the
// first request, so two workstations never receive the same number; run it inside the save's
// transaction and a failed save hands out no number. 0 without touching the database when the
// year is empty. Database errors reach the caller.
int nextPieceNumber(data::Connection& conn, const QString& year, const QString& type);

// The piece number text: type, a space, the last two digits of the year, "-" and the number on
// five digits ("FA 25-00001").
QString pieceNumberText(const QString& type, int year, int number);

// Records the last cheque-letter number printed for a bank (the number text as it stands, leading
// zeros kept), its payment mode and date, and makes the bank the one offered by default (the
// other banks lose the mark). Always true.
bool saveChequeLetterNumber(data::Connection& conn, const QString& bank, const QString& mode,
                            const QString& number, const QString& date);

}  // namespace qm::rules
