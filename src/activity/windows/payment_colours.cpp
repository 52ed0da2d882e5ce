#include "activity/windows/payment_colours.h"

#include <QEvent>
#include <array>

#include "activity/payment_panels.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

void paint(ui::PanelItem& item, qint64 background, qint64 foreground = ui::kDefaultColour) {
    item.setHighlightColour(background);
    if (foreground != ui::kDefaultColour)
        item.setDrawColour(foreground);
}

// The colours of the states Unset, Settled, Owed and ToRefund, in that order.
using StateColours = std::array<qint64, 4>;
static_assert(int(BalanceState::ToRefund) == 3);
const StateColours kBalanceColours{ui::kDefaultColour, PaymentColour::PaleYellow,
                                   PaymentColour::Red, PaymentColour::Green};
const StateColours kInstalmentColours{PaymentColour::PaleYellow, PaymentColour::White,
                                      PaymentColour::Orange, PaymentColour::Green};

qint64 colourOf(const ui::PanelItem& item, const StateColours& colours) {
    return colours[std::size_t(balanceState(item))];
}

}  // namespace

void colourPaymentPanel(ui::Panel& panel) {
    for (ui::PanelItem* item : panel.items()) {
        const QString key = item->key();
        if (key.compare(kResultKey, Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("ORGANISME_solde"), Qt::CaseInsensitive) == 0) {
            // A balance shown as the amount that remains: its text and background alike.
            if (const qint64 colour = colourOf(*item, kBalanceColours);
                colour != ui::kDefaultColour)
                paint(*item, colour, colour);
        } else if (key.compare(kCarriedKey, Qt::CaseInsensitive) == 0) {
            paint(*item, PaymentColour::PaleYellow);
        } else if (item->itemType() == PaymentItem::GroupWithValue) {
            // An instalment line has its key; a recap block has none.
            if (key.isEmpty())
                paint(*item, PaymentColour::PaleYellow);
            else
                paint(*item, colourOf(*item, kInstalmentColours), PaymentColour::Yellow);
        } else if (const ui::PanelItem* group = item->parentItem();
                   group && group->itemType() == PaymentItem::GroupWithValue) {
            paint(*item, item->itemType() == PaymentItem::ReadOnly ? PaymentColour::PaleYellow
                                                                   : PaymentColour::White);
        }
    }
}

namespace {

// Colours its panel again whenever an item comes or goes, a balance state changes (a property of
// the panel) or drawing comes back on.
class PaymentPanelColourer : public QObject {
public:
    explicit PaymentPanelColourer(ui::Panel& panel) : QObject(&panel), panel_(panel) {
        panel.installEventFilter(this);
        connect(&panel, &ui::Panel::itemsChanged, this, [this] { colourPaymentPanel(panel_); });
        connect(&panel, &ui::Panel::redrawChanged, this, [this](bool on) {
            if (on)
                colourPaymentPanel(panel_);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &panel_ && event->type() == QEvent::DynamicPropertyChange)
            colourPaymentPanel(panel_);
        return false;
    }

private:
    ui::Panel& panel_;
};

}  // namespace

void keepPaymentPanelColoured(ui::Panel& panel) {
    colourPaymentPanel(panel);
    new PaymentPanelColourer(panel);
}

}  // namespace qm::activity
