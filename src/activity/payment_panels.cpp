#include "activity/payment_panels.h"

#include <QSet>

#include "rules/text_helpers.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

// The panel keeps the marked keys and the balance states: the panel item has no property of its
// own for them.
const char* const kMarks = "qmPostingMarks";
const char* const kBalances = "qmBalanceStates";
const char* const kCouncilRefunds = "qmCouncilRefunds";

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

// "Règlement", "2ème Règlement"…
QString ordinalCaption(int n, const QString& what) {
    return n == 1 ? what : QString::number(n) + QString::fromUtf8("ème ") + what;
}

}  // namespace

void buildPaymentsPanel(ui::Panel& p, bool councilRefunds) {
    namespace T = ui::ItemType;
    p.clear();
    p.setProperty(kCouncilRefunds, councilRefunds);
    // One row: its group, then the reference, amount, date, mode and piece one level below.
    auto row = [&](ui::PanelItem* group, const QString& prefix, const QString& suffix,
                   bool pieceButton) {
        p.addChild(group, PaymentItem::ReadOnly, prefix + QStringLiteral("compta") + suffix)
            ->setVisible(false);
        p.addChild(group, PaymentItem::Amount, prefix + QStringLiteral("montant") + suffix,
                   QStringLiteral("Montant :\t"));
        ui::PanelItem* date =
            p.addChild(group, PaymentItem::Date, prefix + QStringLiteral("date") + suffix,
                       QStringLiteral("Date :\t"));
        date->setDropDown(ui::DropDown::Date);
        date->setFormat(ui::ItemFormat::ShortDate);
        p.addChild(group, PaymentItem::ModeList, prefix + QStringLiteral("mode") + suffix,
                   QStringLiteral("Mode :\t"))
            ->setDropDown(ui::DropDown::List);
        ui::PanelItem* piece = p.addChild(
            group, pieceButton ? PaymentItem::Amount : PaymentItem::Text,
            prefix + QStringLiteral("piece") + suffix, QString::fromUtf8("N° Pièce :\t"));
        piece->setTooltip(
            pieceButton
                ? QString::fromUtf8("Cliquer pour proposer le N° de pièce suivant")
                : QString::fromUtf8("Saisir les initiales de la banque et le N° de chèque"));
    };
    // Nine rows: the first at the top, the next two under it, the others folded under "..." after
    // the third.
    auto nine = [&](const QString& what, const QString& prefix, bool firstPlain, bool pieceButton,
                    const QString& firstHint, const QString& nextHint, const QString& moreHint) {
        ui::PanelItem* first = nullptr;
        ui::PanelItem* more = nullptr;
        for (int n = 1; n <= 9; ++n) {
            const QString suffix = n == 1 && firstPlain ? QString() : QString::number(n);
            if (n == 4) {
                more = p.addChild(first, T::Group, QString(), QStringLiteral("..."));
                more->setTooltip(moreHint);
                more->setExpanded(false);
            }
            ui::PanelItem* group =
                n == 1 ? p.add(T::Group, QString(), what, 0)
                : more ? p.addChild(more, T::Group, QString(), ordinalCaption(n, what))
                       : p.addChild(first, T::Group, QString(), ordinalCaption(n, what));
            if (n == 1)
                first = group;
            const QString& hint = n == 1 ? firstHint : nextHint;
            if (!hint.isEmpty())
                group->setTooltip(hint);
            group->setExpanded(n <= 6);
            row(group, prefix, suffix, pieceButton);
        }
    };
    auto entry = [&](ui::PanelItem* group, int type, const char* key, const char* caption,
                     const char* hint = nullptr) {
        ui::PanelItem* item = p.addChild(group, type, QString::fromLatin1(key),
                                         QString::fromUtf8(caption) + QLatin1Char('\t'));
        if (hint)
            item->setTooltip(QString::fromUtf8(hint));
        if (type == PaymentItem::Date) {
            item->setDropDown(ui::DropDown::Date);
            item->setFormat(ui::ItemFormat::ShortDate);
        } else if (type == PaymentItem::ModeList) {
            item->setDropDown(ui::DropDown::List);
        }
        return item;
    };
    // The bank details and the guarantee are kept with the registration, out of sight.
    ui::PanelItem* bank =
        p.add(T::Group, QStringLiteral("RIB"), QString::fromUtf8(" Relevé d'identité bancaire"));
    bank->setTooltip(QString::fromUtf8("Cliquer pour accéder aux coordonnées bancaires"));
    entry(bank, PaymentItem::Text, "RIB_ets", "Etablissement :", "Code établisement (5 chiffres)");
    entry(bank, PaymentItem::Text, "RIB_guichet", "Guichet :", "Code guichet (5 chiffres)");
    entry(bank, PaymentItem::Text, "RIB_compte",
          "N° de Compte :", "Numéro de compte (11 chiffres)");
    entry(bank, PaymentItem::Text, "RIB_cle", "Clé :", "Clé de validation (2 chiffres)");
    entry(bank, PaymentItem::Text, "RIB_organisme", "Organisme :", "Nom de la banque");
    entry(bank, PaymentItem::Text, "RIB_lieu", "Lieu :", "Lieu de domiciliation");
    bank->setExpanded(false);
    bank->setVisible(false);
    ui::PanelItem* caution =
        p.add(T::ClickableHeading, QStringLiteral("CAUTION"), QStringLiteral("Caution"));
    caution->setTooltip(QString::fromUtf8("Cliquer pour insérer une caution"));
    entry(caution, PaymentItem::Text, "CAUTION_montant", "Montant :");
    entry(caution, PaymentItem::Date, "CAUTION_date", "Date :");
    entry(caution, PaymentItem::ModeList, "CAUTION_mode", "Mode :");
    entry(caution, PaymentItem::Text, "CAUTION_note", "Note :");
    entry(caution, PaymentItem::Date, "CAUTION_date2", "Date Fin  :");
    entry(caution, PaymentItem::ModeList, "CAUTION_etat",
          "Etat :", "En cours, caution restituée ou à encaisser");
    caution->setExpanded(false);
    caution->setVisible(false);
    ui::PanelItem* deposit =
        p.add(T::ClickableHeading, QStringLiteral("ACOMPTE"), QStringLiteral("Acompte"));
    deposit->setTooltip(QStringLiteral("Cliquer pour saisir un acompte"));
    deposit->setExpanded(false);
    row(deposit, QStringLiteral("ACOMPTE_"), QString(), false);
    // The family's deposit is kept on the rows it came with, out of sight.
    deposit->setVisible(councilRefunds);
    const QString refund = QStringLiteral("Remboursement");
    const QString refundHint = QStringLiteral("Cliquer pour effectuer un remboursement");
    if (councilRefunds) {
        nine(refund, QStringLiteral("REMBOURSEMENT_"), true, true, refundHint, refundHint,
             QString::fromUtf8("Cliquer pour accéder à de nouveaux remboursements"));
        nine(QString::fromUtf8("Annulation d'un Remboursement"), QStringLiteral("REGLEMENT_"),
             false, false, QStringLiteral("Cliquer pour annuler un remboursement"),
             QStringLiteral("Cliquer pour annuler un remboursement"),
             QString::fromUtf8("Cliquer pour accéder à de nouvelles annulations"));
    } else {
        nine(QString::fromUtf8("Règlement"), QStringLiteral("REGLEMENT_"), false, false, QString(),
             QString::fromUtf8("Cliquer pour insérer un nouveau règlement"),
             QString::fromUtf8("Cliquer pour accéder à de nouveaux règlements"));
    }
    ui::PanelItem* schedule =
        p.add(T::Group, QStringLiteral("ECHEANCIER"), QString::fromUtf8("Echéancier"));
    schedule->setTooltip(
        QString::fromUtf8("Cliquer pour effectuer un règlement avec plusieurs échéances"));
    schedule->setExpanded(true);
    p.addChild(schedule, T::DropDownList, QStringLiteral("ECHEANCE_nombre"),
               QStringLiteral("Nombre :\t"))
        ->setDropDown(ui::DropDown::List);
    ui::PanelItem* period =
        p.addChild(schedule, T::DropDownList, QStringLiteral("ECHEANCE_periodicite"),
                   QString::fromUtf8("Périodicité :\t"));
    period->setDropDown(ui::DropDown::List);
    period->setTooltip(QStringLiteral("Mensuelle, tous les 2 mois ..."));
    ui::PanelItem* from =
        p.addChild(schedule, PaymentItem::Date, QStringLiteral("ECHEANCE_a_partir"),
                   QString::fromUtf8("à partir du :\t"));
    from->setDropDown(ui::DropDown::Date);
    from->setFormat(ui::ItemFormat::ShortDate);
    p.addChild(schedule, PaymentItem::ModeList, QStringLiteral("ECHEANCE_mode"),
               QStringLiteral("Mode :\t"))
        ->setDropDown(ui::DropDown::List);
    if (!councilRefunds)
        nine(refund, QStringLiteral("REMBOURSEMENT_"), true, false, refundHint,
             QString::fromUtf8("Cliquer pour insérer un nouveau remboursement"),
             QString::fromUtf8("Cliquer pour accéder à de nouveaux remboursements"));
}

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

bool isCouncilRefunds(const ui::Panel* payments) {
    return payments && payments->property(kCouncilRefunds).toBool();
}

QString paymentCaption(bool refund, const QString& number, bool councilRefunds) {
    const QString base = refund           ? QStringLiteral("Remboursement")
                         : councilRefunds ? QString::fromUtf8("Annulation d'un Remboursement")
                                          : QStringLiteral("Règlement");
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
