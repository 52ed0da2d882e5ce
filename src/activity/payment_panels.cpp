#include "activity/payment_panels.h"

#include <QSet>

#include "rules/text_helpers.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

// The panel keeps the marked keys: the panel item has no property of its own for the mark.
const char* const kMarks = "qmPostingMarks";

ui::PanelItem* child(ui::Panel& panel, ui::PanelItem* parent, int type, const QString& key,
                     const QString& caption, const QString& value, qint64 background) {
    ui::PanelItem* item = panel.addChild(parent, type, key, caption);
    item->setValue(value);
    item->setHighlightColour(background);
    return item;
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
    const ui::Panel* panel = item.panel();
    if (!panel || item.key().isEmpty() || panel->item(item.key()) != &item)
        return false;
    return panel->property(kMarks).toStringList().contains(item.key().toLower());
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
    group->setHighlightColour(Colour::PaleYellow);
    group->setExpanded(expanded);
    child(schedule, group, PaymentItem::ReadOnly, {}, QStringLiteral("Date :"), date,
          Colour::PaleYellow);
    child(schedule, group, PaymentItem::ReadOnly, {}, QStringLiteral("Mode :"), mode,
          Colour::PaleYellow);
    child(schedule, group, PaymentItem::ReadOnly, {}, QStringLiteral("N° Pièce :"), piece,
          Colour::PaleYellow);
}

ui::PanelItem* addScheduleLine(ui::Panel& schedule, int n, const ScheduleLine& line) {
    const QString k = QString::number(n);
    // Lines go before the separator and the result when the panel already has them.
    ui::PanelItem* group = schedule.add(PaymentItem::GroupWithValue,
                                        QStringLiteral("REGLEMENT_ligne") + k, line.dueDate);
    group->setValue(line.dueAmount);
    group->setHighlightColour(Colour::PaleYellow);
    group->setDrawColour(Colour::Yellow);
    group->setExpanded(line.expanded);
    ui::PanelItem* ref = schedule.addChild(group, PaymentItem::ReadOnly,
                                           QStringLiteral("REGLEMENT_compta") + k, QString());
    ref->setValue(line.reference);
    ref->setVisible(false);
    const qint64 bg = line.posted ? Colour::PaleYellow : Colour::White;
    auto entry = [&](int editable, const char* key, const char* caption, const QString& value) {
        ui::PanelItem* item =
            child(schedule, group, line.posted ? PaymentItem::ReadOnly : editable,
                  QString::fromLatin1(key) + k, QString::fromUtf8(caption), value, bg);
        if (line.marked)
            setPostingMark(*item, true);
    };
    entry(PaymentItem::ScheduleDate, "REGLEMENT_date", "Date :", line.paidDate);
    entry(PaymentItem::ScheduleText, "REGLEMENT_montant", "Montant :", line.paidAmount);
    entry(PaymentItem::ScheduleMode, "REGLEMENT_mode", "Mode :", line.mode);
    entry(PaymentItem::ScheduleText, "REGLEMENT_piece", "N° Pièce :", line.piece);
    return group;
}

void colourScheduleLine(ui::PanelItem& group, core::Money due, core::Money paid) {
    const core::Money d = due - paid;
    group.setHighlightColour(d > core::Money()   ? Colour::Orange
                             : d < core::Money() ? Colour::Green
                                                 : Colour::White);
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
    QString text = QStringLiteral("Soldé");
    qint64 colour = Colour::PaleYellow;
    const bool owed = reversed ? remaining < zero : remaining > zero;
    if (remaining != zero) {
        text = owed ? QStringLiteral("à nous Régler") : QStringLiteral("à Rembourser");
        colour = owed ? Colour::Red : Colour::Green;
    }
    result->setCaption(QStringLiteral("     ") + text);
    result->setDrawColour(colour);
    result->setHighlightColour(colour);
    result->setValue(currencyText(remaining < zero ? -remaining : remaining));
    result->setTag(remaining > zero ? 1 : remaining < zero ? -1 : 0);
}

core::Money carriedAmount(const ui::Panel* payments) {
    return amountOf(payments, kCarriedKey);
}

}  // namespace qm::activity
