#pragma once

#include <QDate>
#include <QString>

#include "activity/activity_context.h"
#include "core/money.h"

namespace qm::activity {

// What the button of a payment or refund amount does: the row's date becomes `date` (today, or
// the registration date on the sheets where the council refunds the member), its mode "CHQ", and
// its amount what PaymentBalance proposes for it on `base`. False, and nothing changed, for any
// other key.
bool FillPaymentDefaults(const SheetPanels& sheet, const QString& amountKey, const QDate& date,
                         core::Money base);

// The piece number proposed for refund row `pieceKey` ("REMBOURSEMENT_piece", "…piece2" to
// "…piece9"): one more than the largest whole number that begins a piece of the refund lines of
// the same type ("RB", "RB2" to "RB9") over every activity and member (a piece that begins with
// no number counts 0), the lines of registration `enr` (the one being edited; 0 for a new one)
// left out. Empty when no other line of that type carries a piece, or for a key of no refund row.
QString ProposeRefundPiece(data::Connection& conn, const QString& pieceKey, qint64 enr);

}  // namespace qm::activity
