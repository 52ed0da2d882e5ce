#pragma once

#include "activity/statement_rows.h"
#include "output/document.h"

namespace qm::output {

// How an activity sheet has its payments drawn at the end of a registration's statement.
struct PaymentScheduleStyle {
    // The heading as a filled box the width of the page (white bold text), or as a bold paragraph.
    bool boxedHeading = false;
    // The width the box spans and the table is centred in; 0: the document's printable width.
    double printWidth = 0;
};

// Appends the payments of a registration to the statement being built: the heading, then the
// table of instalments and payments with the balance after each line, centred in the print width
// (drawn from the left margin when wider), and its closing row: the state on its colour ("à
// Régler" orange, "à Rembourser" green, "Soldé" on the header's colour) and the final balance in
// bold. The caption row is repeated when the table runs onto another page.
void addPaymentSchedule(Document& document, const activity::PaymentScheduleTable& table,
                        const PaymentScheduleStyle& style = {});

// Appends the recap of what the member's registrations of the activity cost this season: the
// bold 11-point heading after two blank lines, then the one-line table "Coût adhérent",
// "Participation", "Cout Total" centred in the print width (0: the printable width); only "Cout
// Total" when the settings ask for the total alone. Nothing when the recap has nothing to print
// (no codes, no member, no season covering the date).
void addMemberHistoryRecap(Document& document, const activity::MemberHistoryTable& recap,
                           double printWidth = 0);

// Widths that show each column's texts in the table's font, header cells in bold, with the air a
// grid leaves around its contents (`extra` twips beyond the cell padding).
void fitColumnsToContents(Table& table, double extra);

}  // namespace qm::output
