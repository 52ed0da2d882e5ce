#pragma once

#include <QDate>
#include <QString>

#include "members/member_record.h"

namespace qm::data {
class Connection;
}
namespace qm::ui {
class Panel;
}

namespace qm::members {

struct MemberSettings;

// The member sheet (the items keyed by their column, children's items numbered 1 to 10), the
// member-type bar (`OD_adherent`, `OD_interim`, `OD_exterieur`) and the document between them.
// Only values, tags and ticks are set here; what the window shows, hides, expands and draws
// (album, photo, sections, macro panel) is the window's.

inline constexpr int kSheetChildren = 10;

// Fills the sheet from the document: titles, flag, family situation and situations as words
// (codes in the tags), the IBAN in groups of four, zero amounts and counts shown blank
// (REVENU_impot, REVENU_echelon, REVENU_points excepted), ticks with their state in the tag,
// `ConjointOuiNon`, `OD_enfants` and `NombreEnfants`, the children youngest first with their
// allowance used, the age labels (captions) counted at the period start.
void fillMemberSheet(data::Connection& conn, ui::Panel& sheet, ui::Panel& typePanel,
                     const MemberRecord& doc, const QDate& today);

// Reads the sheet back into the document: words to codes, every yes/no column from its tick,
// the IBAN and the BIC in capitals without blanks (never cut), the children 1 to `NombreEnfants`
// (at most 10) in place of the first ones read, the spouse only while `ConjointOuiNon` is
// ticked. Only values that differ are written, so a save changes only what the user changed.
// Throws data::DbError for a value its column refuses; run the checks first.
void readMemberSheet(const ui::Panel& sheet, const ui::Panel& typePanel, MemberRecord& doc);

// The number of child groups a `NombreEnfants` text asks for: its leading number, a half to the
// even neighbour, within 0 to 10.
int childCountOf(const QString& text);

// The member header, without its leading blank: title, first names, name, " - " and the number,
// then " [Extérieur]" and " [" the temporary-staff caption "]" for the ticked types.
QString memberHeader(const QString& title, const QString& firstNames, const QString& name,
                     const QString& number, bool outside, bool interim,
                     const QString& interimCaption);

// The title ("Monsieur", "Madame", "Mademoiselle") as stored (1, 2, 3); 0 for anything else.
int titleCode(const QString& title);

}  // namespace qm::members
