#include "activity/payment_panels.h"

#include <QSet>

#include "rules/text_helpers.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

// The panel keeps the marked keys and the balance states: the panel item has no property of its
// own for them.
const char* const kMarks = "qmPostingMarks";
const char* const kBalances = "qmBalanceStates";

ui::PanelItem* child(ui::Panel& panel, ui::PanelItem* parent, int type, const QString& key,
                     const QString& caption, const QString& value) {
    ui::PanelItem* item = panel.addChild(parent, type, key, caption);
    item->setValue(value);
    return item;
}

// The item that the panel finds under its own key: a removed item's key may be taken again.
bool isKeyedInPanel(const ui::PanelItem& item) {
    const ui::Panel* panel = item.panel();
    return panel && !item.key().isEmpty() && panel->item(item.key()) == &item;
}

}  // namespace

void setPostingMark(ui::PanelItem& item, bool marked) {
    ui::Panel* panel = item.panel();
    if (!panel || item.key().isEmpty())
        return;
    QStringList keys = panel->property(kMarks).toStringList();
    const QString key = item.key().toLower();
    keys.removeAll(key);
    if (marked)
        keys.append(key);
    panel->setProperty(kMarks, keys);
}

bool hasPostingMark(const ui::PanelItem& item) {
    if (!isKeyedInPanel(item))
        return false;
    return item.panel()->property(kMarks).toStringList().contains(item.key().toLower());
}

void setBalanceState(ui::PanelItem& item, BalanceState state) {
    ui::Panel* panel = item.panel();
    if (!panel || item.key().isEmpty())
        return;
    QVariantMap states = panel->property(kBalances).toMap();
    states.insert(item.key().toLower(), int(state));
    panel->setProperty(kBalances, states);
}

BalanceState balanceState(const ui::PanelItem& item) {
    if (!isKeyedInPanel(item))
        return BalanceState::Unset;
    return BalanceState(
        item.panel()->property(kBalances).toMap().value(item.key().toLower(), 0).toInt());
}

BalanceState balanceStateOf(core::Money amount) {
    return amount > core::Money()   ? BalanceState::Owed
           : amount < core::Money() ? BalanceState::ToRefund
                                    : BalanceState::Settled;
}

QString paymentCaption(bool refund, const QString& number) {
    const QString base = refund ? QStringLiteral("Remboursement") : QStringLiteral("Règlement");
    if (number.isEmpty() || number == QStringLiteral("1"))
        return base;
    return base + QStringLiteral(" N°") + number;
}

void addRecapBlock(ui::Panel& schedule, const QString& caption, const QString& value,
                   const QString& date, const QString& mode, const QString& piece, bool expanded) {
    ui::PanelItem* group = schedule.add(PaymentItem::GroupWithValue, QString(), caption);
    group->setValue(value);
    group->setExpanded(expanded);
    child(schedule, group, PaymentItem::ReadOnly, {}, QStringLiteral("Date :"), date);
    child(schedule, group, PaymentItem::ReadOnly, {}, QStringLiteral("Mode :"), mode);
    child(schedule, group, PaymentItem::ReadOnly, {}, QStringLiteral("N° Pièce :"), piece);
}

ui::PanelItem* addScheduleLine(ui::Panel& schedule, int n, const ScheduleLine& line) {
    const QString k = QString::number(n);
    // Lines go before the separator and the result when the panel already has them.
    ui::PanelItem* group = schedule.add(PaymentItem::GroupWithValue,
                                        QStringLiteral("REGLEMENT_ligne") + k, line.dueDate);
    group->setValue(line.dueAmount);
    group->setExpanded(line.expanded);
    // A line added again under the key of a removed one starts without a state.
    setBalanceState(*group, BalanceState::Unset);
    ui::PanelItem* ref = schedule.addChild(group, PaymentItem::ReadOnly,
                                           QStringLiteral("REGLEMENT_compta") + k, QString());
    ref->setValue(line.reference);
    ref->setVisible(false);
    auto entry = [&](int editable, const char* key, const char* caption, const QString& value) {
        ui::PanelItem* item =
            child(schedule, group, line.posted ? PaymentItem::ReadOnly : editable,
                  QString::fromLatin1(key) + k, QString::fromUtf8(caption), value);
        if (line.marked)
            setPostingMark(*item, true);
    };
    entry(PaymentItem::ScheduleDate, "REGLEMENT_date", "Date :", line.paidDate);
    entry(PaymentItem::ScheduleText, "REGLEMENT_montant", "Montant :", line.paidAmount);
    entry(PaymentItem::ScheduleMode, "REGLEMENT_mode", "Mode :", line.mode);
    entry(PaymentItem::ScheduleText, "REGLEMENT_piece", "N° Pièce :", line.piece);
    return group;
}

void setScheduleLineBalance(ui::PanelItem& group, core::Money due, core::Money paid) {
    setBalanceState(group, balanceStateOf(due - paid));
}

void setScheduleResult(ui::Panel& schedule, core::Money remaining, bool reversed) {
    ui::PanelItem* result = schedule.item(kResultKey);
    if (!result) {
        schedule.add(PaymentItem::Separator);
        result = schedule.add(PaymentItem::ReadOnly, kResultKey);
        result->setLevel(0);
        result->setBold(true);
    }
    const core::Money zero;
    const BalanceState state = balanceStateOf(reversed ? -remaining : remaining);
    const QString text = state == BalanceState::Owed       ? QStringLiteral("à nous Régler")
                         : state == BalanceState::ToRefund ? QStringLiteral("à Rembourser")
                                                           : QStringLiteral("Soldé");
    result->setCaption(QStringLiteral("     ") + text);
    setBalanceState(*result, state);
    result->setValue(currencyText(remaining < zero ? -remaining : remaining));
    result->setTag(remaining > zero ? 1 : remaining < zero ? -1 : 0);
}

core::Money carriedAmount(const ui::Panel* payments) {
    return amountOf(payments, kCarriedKey);
}

}  // namespace qm::activity
