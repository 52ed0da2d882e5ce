#pragma once

#include <QString>

#include "accounting/ledger.h"

namespace qm::accounting {

// The accounts and journals of the current accounting year that fit a field, as one text: the
// drop-down form (";" between entries, each "code -> label", or the code alone for the plain
// pickers) or the grid form ("|" between entries, each code, tab and label). The first separator
// is dropped, except by PickJournal.
enum class AccountFilter {
    All,                 // the journal-entry grid (grid form only)
    ThirdParty,          // codes beginning with 4
    Income,              // 7
    IncomePlain,         // 7, code alone
    Expense,             // 6
    Fee,                 // "622005" to "622095", compared as text
    Operating,           // 6 or 7
    Cash,                // 5
    Customer,            // customer accounts
    CustomerPlain,       // customer accounts, code alone
    Supplier,            // supplier accounts
    ThirdPartyOrIncome,  // 4 or 7
    FixedAsset,          // 2
};
QString PickAccounts(Ledger& ledger, AccountFilter filter, bool dropDown);
// Every journal of the year, or those of `type` when given; the text keeps its first separator.
QString PickJournal(Ledger& ledger, const QString& type, bool dropDown);

// Select-list items naming, for each registration of a query over ACTIVITES, its activity's
// account, the account's label and the wording of its product, under the aliases COMPTA_compte,
// COMPTA_intitulé and COMPTA_libelle; a single space for an activity that has none.
QString SqlActivityAccount(const data::Dialect& dialect);
QString SqlActivityAccountLabel(const data::Dialect& dialect);
QString SqlActivityLabel(const data::Dialect& dialect);

}  // namespace qm::accounting
