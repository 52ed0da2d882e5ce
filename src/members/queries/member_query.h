#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

#include "members/member_macros.h"
#include "members/member_settings.h"
#include "members/queries/query_criteria.h"
#include "members/queries/query_messages.h"
#include "rules/sql_fragment.h"
#include "ui/model/list/list_data.h"

namespace qm::core {
class Clock;
class MacroRunner;
class MessageService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::members::queries {

// Positions of the result columns (the query's and the macros' block).
enum ResultPosition {
    PosName = 0,
    PosMember = 1,
    PosNumber = 2,
    PosType = 3,
    PosSortName = 4,
    PosBirth = 5,
    PosAge = 6,
    PosFloor = 7,
    PosCategory = 8,
    PosService = 9,
    PosAgency = 10,
    PosSector = 11,
    PosEntry = 12,
    PosExit = 13,
    PosExtra1 = 14,
    PosTax = 17,
    PosCount = 18,
};

// The column table of the window, built once when it loads.
struct ResultColumns {
    std::array<QString, 19> captions;  // "" at 17 without the tax column
    std::array<ExtraListColumn, 3> extras;
    bool taxShown = false;
    // The "Colonnes" entries in menu order: (caption, is an extra column).
    QList<QPair<QString, bool>> menuEntries;
};
ResultColumns buildResultColumns(const MemberSettings& settings, const ExtraListSetup& extras,
                                 bool taxJustifiedShown);

// What a run was asked, kept with its result: the outputs use this snapshot, not the current
// state of the toolbar.
struct MemberQueryRun {
    QDate extractionDate;
    QString referenceYear;
    rules::SqlFragment conditions;  // without " WHERE "; empty when none
    bool members = true, spouses = false, children = false;
    bool ageInYear = false;
    bool emailOnly = false;
};

struct MemberQueryResult {
    enum class Status { Loaded, DateRefused, NoReferenceYear, Empty, Failed };
    Status status = Status::Failed;
    MemberQueryRun run;
    ui::ListData data;       // the list's rows, households together
    QStringList hiddenKeys;  // columns the list keeps hidden
};

struct MemberQueryRequest {
    QString extractionDateText;  // as typed
    bool members = true, spouses = false, children = false;
    bool ageInYear = false;
    bool emailOnly = false;
    QSet<QString> tickedColumns;  // "Colonnes" entries ticked, by caption
    rules::SqlFragment freeConditions;
};

// Runs the member query: refuses an extraction date that is no date (50901) or that no
// reference period covers, builds the conditions from the panels, runs the up to three parts
// with the reference year's rows joined by bound joins, computes the ages, lets the extra
// columns' macros fill their column, and answers the rows sorted by member name, number, rank
// (member, spouse, child) and person name. Empty (53002) and failed (53000) runs are said.
MemberQueryResult runMemberQuery(data::Connection& conn, const core::Clock& clock,
                                 const ResultColumns& columns, const ConditionsInput& panels,
                                 const MemberQueryRequest& request, core::MacroRunner* macros,
                                 core::MessageService* messages);

// Age of a person at the extraction date: whole years, or the years reached during that year.
int queryAge(const QDate& birth, const QDate& at, bool inYear);

}  // namespace qm::members::queries
