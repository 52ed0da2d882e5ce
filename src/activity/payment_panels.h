#pragma once

#include <QString>

#include "activity/activity_context.h"
#include "core/money.h"

namespace qm::activity {

// Item kinds of the payment and schedule panels.
namespace PaymentItem {
inline constexpr int Separator = 104;
inline constexpr int GroupWithValue = 1200;  // group heading that shows a value and expands
inline constexpr int ReadOnly = 1201;        // read-only text; hidden holders of entry references
inline constexpr int ScheduleText = 1204;    // amount or piece of a schedule line
inline constexpr int ScheduleMode = 1205;
inline constexpr int ScheduleDate = 1206;
inline constexpr int Text = 1400;
inline constexpr int Amount = 1408;
inline constexpr int ModeList = 1500;
inline constexpr int Date = 1502;
}  // namespace PaymentItem

inline const QString kResultKey = QStringLiteral("ECHEANCIER_résultat");
// Holder, on the payments panel, of stored lines that no row of the panel can show (a tenth
// payment on a sheet of nine rows, a second line of one type): its tag lists their Enr, its value
// their total. The save writes them back unchanged.
inline const QString kCarriedKey = QStringLiteral("REGLEMENT_conserve");

// The payments page of an activity sheet: the family's payments (deposit, hidden; payments 1 to 9;
// the schedule settings; refunds 1 to 9), or on a sheet where the council refunds the member its
// refunds 1 to 9 and their cancellations 1 to 9 (on the payment keys) before the schedule
// settings. Rows past the third fold under "...". Each row holds its hidden entry reference, the
// amount (with the button that fills the row), the date, the mode and the piece number (with a
// button on a refund of the council).
void buildPaymentsPanel(ui::Panel& payments, bool councilRefunds);
// Whether the payments page was built for the council's refunds.
bool isCouncilRefunds(const ui::Panel* payments);

// The posting mark of a schedule item: its line is posted at the next save.
void setPostingMark(ui::PanelItem& item, bool marked);
bool hasPostingMark(const ui::PanelItem& item);

// Caption of a payment or refund row: "Règlement", "Règlement N°2", "Remboursement N°3"…; on a
// page of the council's refunds the payment rows cancel refunds: "Annulation d'un
// Remboursement", "Annulation d'un Remboursement N°2"…
QString paymentCaption(bool refund, const QString& number, bool councilRefunds = false);

// A recap block of the schedule panel: a group with the amount, then its date, mode and piece,
// all read-only.
void addRecapBlock(ui::Panel& schedule, const QString& caption, const QString& value,
                   const QString& date, const QString& mode, const QString& piece, bool expanded);

// Instalment line n of the schedule panel, with its hidden entry reference and its four entry
// items; answers the group.
struct ScheduleLine {
    QString dueDate;
    QString dueAmount;  // shown text
    QString reference;
    QString paidDate;
    QString paidAmount;
    QString mode;
    QString piece;
    bool posted = false;  // read-only children
    bool marked = false;  // posting mark on the four children
    bool expanded = true;
};
ui::PanelItem* addScheduleLine(ui::Panel& schedule, int n, const ScheduleLine& line);

// The balance state of an item of these panels (kept by the panel, by key); Unset for an item
// without a key or never given one.
void setBalanceState(ui::PanelItem& item, BalanceState state);
BalanceState balanceState(const ui::PanelItem& item);
// Owed, ToRefund or Settled as the sign of `amount` is positive, negative or zero.
BalanceState balanceStateOf(core::Money amount);

// An instalment group's state from its due amount less the amount paid.
void setScheduleLineBalance(ui::PanelItem& group, core::Money due, core::Money paid);

// Adds the separator and the result item when the panel has none, then shows the remaining
// amount: "à nous Régler" (Owed), "à Rembourser" (ToRefund) or "Soldé" (Settled), read from the
// council's side when reversed; the tag holds the sign.
void setScheduleResult(ui::Panel& schedule, core::Money remaining, bool reversed);

// The total of the stored lines held aside on the payments panel.
core::Money carriedAmount(const ui::Panel* payments);

}  // namespace qm::activity
