#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "accounting/ledger.h"
#include "accounting/ledger_accounts.h"
#include "accounting/split_arrays.h"
#include "core/money.h"

namespace qm::ui {
class Panel;
}

namespace qm::activity {
struct SheetPanels;
}

namespace qm::accounting {

// What an activity sheet gives the posting of a registration it has just saved.
struct SheetPosting {
    QString label;        // base of the labels: "Fa ", the mode or "Rbst " come before it
    QString piece;        // piece of the invoice (the registration's invoice number)
    QString pointage;     // ECRITURE_pointage of every line; most sheets give none
    bool charge = false;  // a charge of the council (purchases, disbursements), not a sale
    // The sales and multi-activity sheets: payments and refunds always split over their lines,
    // and the sale invoiced line by line.
    bool sales = false;
    ProductAccounts accounts;
    std::optional<SplitArrays> split;
    core::Money allowance;  // the refunds sheet's allowance (ALLOCATION_n_1)
    // The entry references the registration's payment lines held before the save rewrote them:
    // an entry whose line the save dropped is cancelled.
    QList<qint64> previousReferences;
};

struct PostingOutcome {
    bool posted = false;
    QString message;  // why not; empty for the default text
};

// The default failure text of a posting and the title it is shown under.
QString defaultPostingFailure();
QString postingTitle();

// Posts what the saved registration `registration` now holds, inside the save's transaction:
// on the accrual basis its invoice (while accepted) or its credit note (once refused), then its
// refund lines, payment lines and paid instalments. A line whose entry already says what it holds
// is left alone; a changed one has its old entry deleted (an open draft) or reversed, then is
// posted afresh. Every entry balances before it is written; the first refusal stops everything
// and the caller rolls the whole save back. Database errors reach the caller.
PostingOutcome PostActivitySheet(Ledger& ledger, qint64 registration, const SheetPosting& request);

// The entry references that a sheet's payment and schedule panels hold (as loaded): what the save
// may drop.
QList<qint64> ReferencesOnSheet(const activity::SheetPanels& sheet);

// Each word's first letter in capitals, the rest in small letters ("CHEQUE BANCAIRE": "Cheque
// Bancaire").
QString properCase(const QString& text);

}  // namespace qm::accounting
