#pragma once

#include <QString>

#include "core/money.h"
#include "rules/sql_fragment.h"

namespace qm::data {
class Connection;
class Dialect;
}  // namespace qm::data

namespace qm::rules {

// "(column = ? OR column = ?)" over the codes of a comma-separated list, taken as they stand (a
// space next to a comma belongs to the code), empty elements skipped. A column the catalogue
// keeps without case (activity codes) compares without case. Empty fragment when no code
// remains. Throws std::invalid_argument for a column the catalogue does not know.
SqlFragment BuildInListCondition(const data::Dialect& dialect, const QString& list,
                                 const QString& column);

// Which accepted registrations of a member count toward a ceiling.
struct ConsumedFilter {
    QString member;
    QString year;
    QString excludedKey;      // a registration's Enr as text; "0" or "" leaves nothing out
    QString date;             // the date limit on ACTIVITE_date_debut, when it applies
    QString activityCodes;    // comma-separated, "" for every activity
    QString analyticCodes;    // comma-separated, compared with ACTIVITE_analytique
    QString furtherAnalytic;  // appended to analyticCodes
};

// A participant: an empty name asks for the whole household; empty first names or type match any
// participant; a type other than "C" or "E" reads as "O".
struct Person {
    QString name;
    QString firstNames;
    QString type;
};

// Council money (TOTAL_ce) of the member's accepted registrations of the year under the filter;
// with `dateLimit` only those starting on or before the filter's date.
core::Money ConsumedParticipation(data::Connection& conn, const ConsumedFilter& filter,
                                  bool dateLimit);

// The same money attributed to one person. Each registration counts once: its whole share when no
// person is asked or when none of its participants is ticked; otherwise the share of its ticked
// participants that are the person (`PARTICIPANT_participation`, else `PARTICIPANT_montant` times
// `ACTIVITE_participation` to the cent).
core::Money ConsumedParticipationByPerson(data::Connection& conn, const ConsumedFilter& filter,
                                          const Person& person, bool dateLimit);

// Units (ADULTE_nombre1) already granted: to the person (ticked or not, no date limit), or with an
// empty name to the household (date limit when the excluded key is not 0). Rounded to a whole
// number after each addition, halves to even.
int ConsumedCountByPerson(data::Connection& conn, const ConsumedFilter& filter,
                          const Person& person);

// Council money of the year's accepted registrations whose product carries the second analytic
// code, over the activities that have one (short leisure, both ticketing kinds, cinema, sports
// licences, refunds, invoicing); for one member or, with an empty member, for everybody. 0 without
// a query when the year or the code is empty.
core::Money ceTotalByAnalytic(data::Connection& conn, const QString& member, const QString& year,
                              const QString& analytic2, const QString& excludedKey);

}  // namespace qm::rules
