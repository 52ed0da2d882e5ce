#pragma once

#include <QString>

#include "members/member_record.h"

namespace qm::data {
class Connection;
}

namespace qm::members {

// What refuses a save once its transaction has begun, in French; "" when it may go on:
// another member took the number meanwhile (message 50020), the number of an existing member
// changed while rows still name the former one, or the mandate reference is held by another
// member.
QString memberSaveRefusal(data::Connection& conn, const MemberRecord& doc);

// Writes the spouse and the children of the reference year (and of the later year, when one is
// flagged) and the incomes of the income year, inside the caller's transaction, once the member
// row is written. Rows are updated in place, added or deleted, so their keys stay: a child keeps
// its Enr from one save to the next. The later year's children are matched by name, first names
// and birth date (as loaded); a matched child keeps its own allowance and entry date there.
void writeFamilyRows(data::Connection& conn, MemberRecord& doc, const QString& laterYear);

}  // namespace qm::members
