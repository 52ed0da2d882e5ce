#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "members/member_settings.h"
#include "members/queries/member_query.h"

namespace qm::core {
class MacroRunner;
class MessageService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::members::queries {

// The order of the merge data: agency or service first, then the members' names.
enum class MergeSort { Name, Agency, Service };

// What the two layouts read besides the run: the organisation's name and the member-field
// captions that name six of their fields.
struct MergeContext {
    QString organisation;  // LICENCE_nom
    MemberSettings captions;
};
MergeContext loadMergeContext(data::Connection& conn);

// A template whose path holds "Fiche de calcul du CVL" adds the income's dependants and the
// rate of the macro "onRevenus"; one whose path holds "Listing Salariés" only runs the macro.
bool isCvlTemplate(const QString& templatePath);
bool runsIncomeMacro(const QString& templatePath);

// The field names of each layout joined by commas, the six captions between double quotes.
QString memberCardFieldList(const MemberSettings& captions, bool cvl);
QString personListFieldList(const MemberSettings& captions);

// The subject of the merge data: the title; in e-mail mode the organisation's name, " - " and
// the title, or "Publipostage" when there is none.
QString mergeSubject(const QString& organisation, const QString& title, bool emailMode);

// A merge data file written from the last run: a temporary file the caller hands to the merge
// (which removes it); nothing is left behind when the result is empty or the query failed.
struct MergeDataFile {
    enum class Status { Written, Empty, Failed };
    Status status = Status::Failed;
    QString path;
    // Member card: members whose children beyond the tenth of the year were left out, as
    // "number name first names".
    QStringList cutMembers;
};

// The member card: one line per member the run's conditions select (with the spouse, income and
// children rows of the reference year joined as the result joins them), up to ten children of
// the year by birth date, the income year and, for the CVL templates, the rate of "onRevenus".
// Two queries whatever the number of members.
MergeDataFile writeMemberCardData(data::Connection& conn, const MergeContext& context,
                                  const MemberQueryRun& run, const QString& templatePath,
                                  const QString& subject, MergeSort sort,
                                  core::MacroRunner* macros);

// The person list: one line per member, spouse and child of the run's kinds, each with the
// member's data; one bound query, households together (the member first, then the spouse, then
// the children).
MergeDataFile writePersonListData(data::Connection& conn, const MergeContext& context,
                                  const MemberQueryRun& run, const QString& subject,
                                  MergeSort sort);

// Writes field names and lines as a temporary merge data file.
MergeDataFile writeMergeDataLines(const QStringList& names, const std::vector<QStringList>& lines);

// Says what an unwritten file means (53002 for an empty result, 53000 for a failed query) and
// the members whose further children were left out. True when the file may be merged.
bool reportMergeData(const MergeDataFile& file, core::MessageService* messages);

}  // namespace qm::members::queries
