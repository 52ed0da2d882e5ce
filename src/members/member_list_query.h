#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <array>

#include "members/member_columns.h"
#include "ui/model/loader/grid_loader.h"

namespace qm::core {
class Clock;
class MacroRunner;
class MessageService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::members {

struct MemberSettings;

// What the members list is asked for: the state of its bars.
struct MemberListRequest {
    QDate periodStart;           // D: states, ages and the reference year are taken there
    QList<int> shown;            // the entries selected (shownColumns); the others select Null
    QString searchColumn;        // the caption of `champ`; "Nom" when it names no column
    QString searchText;          // as typed
    QSet<QString> statuses;      // the ticked state items ("actifs", …); none is "tous"
    ui::SelectionFilter filter;  // the filter by selection of `filtrer`
    // The procedures of the extra columns that take part (their entry is ticked); "" for none.
    std::array<QString, 3> extraMacros;
    // The period of "Participation": the settings' activities period, else the accounting year.
    QDate activitiesFrom, activitiesTo;
};

struct MemberListResult {
    bool ran = false;  // false when the period start is no date: the list keeps its rows
    QString referenceYear;
    ui::GridLoadResult load;
};

// Builds and runs the members list query. Every value is bound: the search text is escaped so
// that "%" and "_" are plain characters, the period start, the reference year and the
// activities period never enter the SQL text. Spouses, children and incomes of the reference
// year are joined only for a shown column that needs them (one row per child with "Enfant");
// without a reference year those columns stay empty and the list still loads. "Age" is the
// difference of the calendar years of the birth date and of D; "Participation" the council's
// share of the registrations starting in the activities period. With `searchRequired` and no
// search text the list stays empty.
MemberListResult queryMemberList(data::Connection& conn, const core::Clock& clock,
                                 const MemberSettings& settings, const QList<MemberColumn>& columns,
                                 const MemberListRequest& request, core::MacroRunner* macros,
                                 core::MessageService* messages);

}  // namespace qm::members
