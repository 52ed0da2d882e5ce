#pragma once

#include <QDate>
#include <QString>

#include "activity/accounting_services.h"
#include "activity/shared_rules.h"
#include "core/money.h"
#include "core/services/services.h"
#include "data/connection.h"

namespace qm::ui {
class Panel;
class PanelItem;
}  // namespace qm::ui

namespace qm::activity {

// The options of the settings row that the registration operations read, loaded once at login.
struct ActivitySettings {
    bool noLog = false;               // NOTlog: no audit copy of registrations
    bool withoutAccounting = false;   // QMR_sans_compta
    bool statementTotalOnly = false;  // FACTURE_cout_activite: recaps show the total column only
    int maxInstalments = 12;          // ECHEANCE_nombre, 12 when empty or 0
    int saveQuestionSeconds = 30;     // TIMEOUT_app, 30 when 0

    static ActivitySettings load(data::Connection& conn);
};

// Everything the registration operations reach outside the sheet, owned by the caller.
struct ActivityContext {
    data::Connection& conn;
    core::Services services;
    AccountingServices& accounting;
    SharedRules& rules;
    ActivitySettings settings;

    QDate today() const;
    QDateTime now() const;
};

// Record panels of an activity sheet, by role: 0 the registration, 1 the costs, 2 the payments,
// 3 the schedule and, on the stay sheets, 4 the outside body. Null for a panel the sheet lacks.
struct SheetPanels {
    ui::Panel* registration = nullptr;
    ui::Panel* costs = nullptr;
    ui::Panel* payments = nullptr;
    ui::Panel* schedule = nullptr;
    ui::Panel* body = nullptr;
};

// How a sheet differs from the others in these operations: descriptor fields, not names.
struct SheetTraits {
    // The meal-ticket sheet shows the council share with four decimals ("1,5000 €").
    bool councilShareFourDecimals = false;
    // The loan sheet types payment and refund amounts as plain text.
    bool plainTextAmounts = false;
    // The council pays the member: balances and till lines read from the council's side.
    bool councilPays = false;
};

// What remains on an instalment line, a schedule, a body's share or a statement, read from the
// side of whoever must act; the views choose its colours. Unset: nothing computed yet.
enum class BalanceState { Unset, Settled, Owed, ToRefund };

// An item's amount as typed (parseAmount); 0 when the panel or the item is missing.
core::Money amountOf(const ui::Panel* panel, const QString& key);
// True when a typed amount or count reads to the end (empty reads as 0): digits, separators,
// the euro sign, arithmetic, or the unshifted digit keys of a French keyboard.
bool readsAsAmount(const QString& text);
// "12,50 €".
QString currencyText(core::Money amount);
// "dd/MM/yyyy"; empty for an invalid date.
QString shortDate(const QDate& date);

}  // namespace qm::activity
