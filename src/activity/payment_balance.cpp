#include "activity/payment_balance.h"

#include "activity/payment_panels.h"
#include "core/dates.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

using core::Money;

namespace {

int stateOf(const SheetPanels& sheet) {
    const ui::PanelItem* state =
        sheet.registration ? sheet.registration->item(QStringLiteral("ACCORD_etat")) : nullptr;
    return state ? state->tag().toString().toInt() : 0;
}

bool acceptedCancellation(const ui::Panel* costs) {
    if (!costs || !costs->exists(QStringLiteral("ANNULATION_date")))
        return false;
    const ui::PanelItem* accord = costs->item(QStringLiteral("ANNULATION_accord"));
    return accord && accord->isChecked() &&
           core::readDate(costs->text(QStringLiteral("ANNULATION_date"))).isValid();
}

// An amount item of the costs panel, else of the registration panel.
Money sheetAmount(const SheetPanels& sheet, const QString& key) {
    if (sheet.costs && sheet.costs->exists(key))
        return amountOf(sheet.costs, key);
    return amountOf(sheet.registration, key);
}

QString refundSuffix(int s) {
    return s == 1 ? QString() : QString::number(s);
}

}  // namespace

Money familyAmountDue(const SheetPanels& sheet, const QString& cancelReason) {
    if (!cancelReason.isEmpty())
        return {};
    const int s = stateOf(sheet);
    const ui::Panel* costs = sheet.costs;
    if (costs && costs->exists(QStringLiteral("ANNULATION_date"))) {
        if (s != 1 && s != 3)
            return {};
        if (acceptedCancellation(costs)) {
            // As the totals are stored, so that the sheet and the lists agree.
            const Money kept = amountOf(costs, QStringLiteral("ANNULATION_cout_activite")) -
                               amountOf(costs, QStringLiteral("ANNULATION_participation_ce"));
            const ui::PanelItem* remise = costs->item(QStringLiteral("REMISE_par_organisme"));
            return kept < Money() && remise && remise->isChecked() ? Money() : kept;
        }
        if (costs->exists(QStringLiteral("COUT_famille")))
            return amountOf(costs, QStringLiteral("COUT_famille"));
        return sheetAmount(sheet, QStringLiteral("TOTAL_famille"));
    }
    if (s == 2)
        return {};
    return sheetAmount(sheet, QStringLiteral("TOTAL_famille"));
}

Money ceAmountDue(const SheetPanels& sheet) {
    const int s = stateOf(sheet);
    if (s != 1 && s != 3)
        return {};
    if (acceptedCancellation(sheet.costs))
        return amountOf(sheet.costs, QStringLiteral("ANNULATION_participation_ce"));
    if (sheet.costs && sheet.costs->exists(QStringLiteral("COUT_ce")))
        return amountOf(sheet.costs, QStringLiteral("COUT_ce"));
    return sheetAmount(sheet, QStringLiteral("TOTAL_ce"));
}

Money PaymentBalance(const SheetPanels& sheet, const QString& editedKey, Money base) {
    Money balance = base;
    const ui::Panel* p = sheet.payments;
    auto counted = [&](const ui::Panel* panel, const QString& key) {
        return key.compare(editedKey, Qt::CaseInsensitive) == 0 ? Money() : amountOf(panel, key);
    };
    if (p) {
        balance -= counted(p, QStringLiteral("ACOMPTE_montant"));
        for (int n = 1; p->exists(QStringLiteral("REGLEMENT_montant") + QString::number(n)); ++n)
            balance -= counted(p, QStringLiteral("REGLEMENT_montant") + QString::number(n));
        for (int s = 1; p->exists(QStringLiteral("REMBOURSEMENT_montant") + refundSuffix(s)); ++s)
            balance += counted(p, QStringLiteral("REMBOURSEMENT_montant") + refundSuffix(s));
        balance -= carriedAmount(p);
    }
    if (const ui::Panel* k = sheet.schedule)
        for (int n = 1; k->exists(QStringLiteral("REGLEMENT_montant") + QString::number(n)); ++n)
            balance -= amountOf(k, QStringLiteral("REGLEMENT_montant") + QString::number(n));
    return editedKey.contains(QStringLiteral("REMBOURSEMENT_montant")) ? -balance : balance;
}

namespace {

void setTypes(ui::Panel& p, const QString& suffix, const QString& prefix, int amountType) {
    const int types[4] = {amountType, PaymentItem::Date, PaymentItem::ModeList, PaymentItem::Text};
    const char* fields[4] = {"montant", "date", "mode", "piece"};
    for (int i = 0; i < 4; ++i)
        if (ui::PanelItem* item = p.item(prefix + QString::fromLatin1(fields[i]) + suffix))
            item->setItemType(types[i]);
}

void showFields(ui::Panel& p, bool deposit, int amountType) {
    const bool redraw = p.redraw();
    p.setRedraw(false);
    if (deposit && p.exists(QStringLiteral("ACOMPTE_date")))
        setTypes(p, QString(), QStringLiteral("ACOMPTE_"), amountType);
    for (int n = 1; p.exists(QStringLiteral("REGLEMENT_date") + QString::number(n)); ++n)
        setTypes(p, QString::number(n), QStringLiteral("REGLEMENT_"), amountType);
    for (int s = 1; p.exists(QStringLiteral("REMBOURSEMENT_date") + refundSuffix(s)); ++s)
        setTypes(p, refundSuffix(s), QStringLiteral("REMBOURSEMENT_"), amountType);
    p.setRedraw(redraw);
}

}  // namespace

void ShowDepositFields(ui::Panel& payments) {
    showFields(payments, true, PaymentItem::Amount);
}

void ShowPaymentFields(ui::Panel& payments) {
    showFields(payments, false, PaymentItem::Text);
}

std::optional<core::CheckFailure> CheckPaymentItems(const SheetPanels& sheet) {
    const QString wrong = QStringLiteral("Le montant est erroné !");
    auto check = [&](ui::Panel* panel, const QString& key) -> bool {
        const ui::PanelItem* item = panel ? panel->item(key) : nullptr;
        if (!item || item->text().trimmed().isEmpty())
            return true;
        return readsAsAmount(item->text());
    };
    if (ui::Panel* p = sheet.payments) {
        QStringList keys{QStringLiteral("ACOMPTE_montant")};
        for (int n = 1; p->exists(QStringLiteral("REGLEMENT_montant") + QString::number(n)); ++n)
            keys << QStringLiteral("REGLEMENT_montant") + QString::number(n);
        for (int s = 1; p->exists(QStringLiteral("REMBOURSEMENT_montant") + refundSuffix(s)); ++s)
            keys << QStringLiteral("REMBOURSEMENT_montant") + refundSuffix(s);
        for (const QString& key : keys)
            if (!check(p, key))
                return core::CheckFailure{wrong, key};
    }
    if (ui::Panel* k = sheet.schedule)
        for (int n = 1; k->exists(QStringLiteral("REGLEMENT_montant") + QString::number(n)); ++n) {
            const QString key = QStringLiteral("REGLEMENT_montant") + QString::number(n);
            if (!check(k, key))
                return core::CheckFailure{wrong, key};
            ui::PanelItem* group = k->item(QStringLiteral("REGLEMENT_ligne") + QString::number(n));
            if (group && !readsAsAmount(group->text()))
                return core::CheckFailure{wrong, group->key()};
        }
    return std::nullopt;
}

}  // namespace qm::activity
