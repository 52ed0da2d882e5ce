#pragma once

#include <QString>

#include "activity/activity_context.h"
#include "data/record.h"

namespace qm::activity {

// Copies the registration row into the costs and payments panels (1 and 2), item by item by key,
// in the text form of each column's type; each item's tag takes the same text, hidden copies
// (COUT_famille2, TOTAL_famille2, ANNULATION_solde2) the value of their base item. Items whose key
// is a group, display-only or payment item are passed over; any other key must be a column of the
// row (DbError otherwise).
void LoadRecordToSheet(const SheetPanels& sheet, const data::Record& row,
                       const SheetTraits& traits = {});

// Copies panels 1 and 2 back into the row, sets TOTAL_famille, TOTAL_ce and TOTAL_total from the
// state (the ACCORD_etat tag of panel 0) and the costs or the accepted cancellation, and issues an
// invoice ("FA") or credit-note ("AV") number when the state and the accounting links ask for one.
// Returns the number issued (written into PIECE), empty when none was.
QString StoreSheetToRecord(ActivityContext& ctx, const SheetPanels& sheet, data::Record& row);

// Normalises the text of an item the user has just finished editing, by its key (dates, counts,
// amounts, arithmetic evaluated). An item already in its normal form is left alone; otherwise it
// takes the normal form, its tag the text it held and its changed mark.
void FormatSheetItem(ui::PanelItem& item);

// Keeps the current value of the deposit, the numbered payments and the first refund in their tags.
void RememberPaymentValues(ui::Panel& payments);

// Shows the member's OD_flag on the panel's ACTIVITE_matricule item: "Warning" for 1, "Stop" for 2,
// no image for Null or 0, unchanged otherwise; the tooltip is emptied.
void ShowMemberFlag(data::Connection& conn, const QString& member, ui::Panel& panel);

}  // namespace qm::activity
