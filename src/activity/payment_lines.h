#pragma once

#include <QDate>
#include <QString>

#include "activity/activity_context.h"
#include "core/money.h"
#include "data/record.h"

namespace qm::activity {

// Fills the payments panel from the registration's lines (ACTIVITES_reglements) and rebuilds the
// schedule panel from them: a recap block per payment, refund and deposit, a line per instalment,
// the result measured on `amountDue` (0 with a cancellation reason; read from the council's side
// when `reversed`). Lines whose accounting entry can no longer change are shown read-only. Stored
// lines that no row of the panel can show are held aside (kCarriedKey) and written back unchanged.
void LoadPaymentLines(ActivityContext& ctx, const SheetPanels& sheet, qint64 enr,
                      core::Money amountDue, const QString& cancelReason = {},
                      bool reversed = false, const SheetTraits& traits = {});

// Rewrites the registration's payment lines and till lines from the two panels, inside the
// caller's save transaction: the deposit, the payments, the refunds (stored negative), the lines
// held aside, then the instalments ("EC"), numbered from 1. `tillCode` keys the till lines,
// `tillLabel` is their label; on a sheet where the council pays the member the till amounts change
// sign.
void SavePaymentLines(ActivityContext& ctx, qint64 enr, const QString& tillCode,
                      const SheetPanels& sheet, const QString& tillLabel, bool councilPays);

// Appends one till line; nothing when the date text is not a date.
void WriteCashLine(data::Connection& conn, const QString& tillCode, qint64 enr, const QString& date,
                   const QString& mode, const QString& member, const QString& operation,
                   const QString& label, const QString& amount, const QString& piece);

}  // namespace qm::activity
