#include <gtest/gtest.h>

#include "activity/body_payments.h"
#include "activity/payment_panels.h"
#include "activity/windows/payment_colours.h"
#include "core/money.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {
namespace {

using core::Money;
namespace C = PaymentColour;

Money euros(int n) {
    return Money::fromUnits(n);
}

// A schedule as the payment code leaves it: a recap block, a posted and an open instalment, the
// lines held aside and the result. The view's rule colours it, and keeps it coloured as the
// balances change.
TEST(PaymentColours, ScheduleIsColouredFromItsKindsAndBalanceStates) {
    ui::Panel schedule;
    addRecapBlock(schedule, QStringLiteral("Acompte"), QStringLiteral("50,00 €"),
                  QStringLiteral("01/03/2024"), QStringLiteral("CHQ"), QStringLiteral("12"), true);
    ScheduleLine posted;
    posted.dueDate = QStringLiteral("05/03/2024");
    posted.posted = true;
    ScheduleLine open;
    open.dueDate = QStringLiteral("05/04/2024");
    ui::PanelItem* first = addScheduleLine(schedule, 1, posted);
    ui::PanelItem* second = addScheduleLine(schedule, 2, open);
    ui::PanelItem& aside = *schedule.add(PaymentItem::ReadOnly, kCarriedKey);
    setScheduleLineBalance(*first, euros(30), euros(30));
    setScheduleResult(schedule, euros(70), false);

    keepPaymentPanelColoured(schedule);
    ui::PanelItem* recap = schedule.at(1);
    EXPECT_EQ(recap->highlightColour(), C::PaleYellow);
    EXPECT_EQ(schedule.at(2)->highlightColour(), C::PaleYellow);  // its date
    EXPECT_EQ(first->highlightColour(), C::White);                // settled
    EXPECT_EQ(first->drawColour(), C::Yellow);
    EXPECT_EQ(second->highlightColour(), C::PaleYellow);  // no balance yet
    EXPECT_EQ(schedule.require("REGLEMENT_date1").highlightColour(), C::PaleYellow);  // posted
    EXPECT_EQ(schedule.require("REGLEMENT_date2").highlightColour(), C::White);
    EXPECT_EQ(aside.highlightColour(), C::PaleYellow);
    const ui::PanelItem& result = schedule.require(kResultKey);
    EXPECT_EQ(result.highlightColour(), C::Red);
    EXPECT_EQ(result.drawColour(), C::Red);

    struct Case {
        Money due, paid, remaining;
        bool reversed;
        qint64 line, result;
        const char* caption;
    } cases[] = {
        {euros(70), euros(20), euros(50), false, C::Orange, C::Red, "     à nous Régler"},
        {euros(70), euros(90), euros(-20), false, C::Green, C::Green, "     à Rembourser"},
        {euros(70), euros(70), Money(), false, C::White, C::PaleYellow, "     Soldé"},
        // The council pays: a negative remainder is what it owes.
        {euros(70), euros(20), euros(-50), true, C::Orange, C::Red, "     à nous Régler"},
    };
    for (const Case& c : cases) {
        setScheduleLineBalance(*second, c.due, c.paid);
        setScheduleResult(schedule, c.remaining, c.reversed);
        EXPECT_EQ(second->highlightColour(), c.line) << c.caption;
        EXPECT_EQ(result.highlightColour(), c.result) << c.caption;
        EXPECT_EQ(result.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(result.tag().toInt(), c.remaining > Money() ? 1 : c.remaining < Money() ? -1 : 0);
    }

    // A line added again under a removed line's key starts without the old state.
    schedule.remove(second);
    ui::PanelItem* again = addScheduleLine(schedule, 2, open);
    EXPECT_EQ(balanceState(*again), BalanceState::Unset);
    EXPECT_EQ(again->highlightColour(), C::PaleYellow);
}

TEST(PaymentColours, BodyBalanceFollowsWhatRemains) {
    ui::Panel body;
    ui::PanelItem& cost = *body.add(PaymentItem::Amount, QStringLiteral("ORGANISME_cout"));
    body.add(PaymentItem::Amount, QStringLiteral("ACOMPTE_montant"));
    body.add(PaymentItem::ReadOnly, QStringLiteral("ORGANISME_reglements"));
    ui::PanelItem& balance = *body.add(PaymentItem::ReadOnly, QStringLiteral("ORGANISME_solde"));
    keepPaymentPanelColoured(body);
    EXPECT_EQ(balance.highlightColour(), ui::kDefaultColour);  // nothing computed yet

    cost.setValue(QStringLiteral("100"));
    for (const auto& [deposit, colour] :
         {std::pair{"30", C::Red}, std::pair{"130", C::Green}, std::pair{"100", C::PaleYellow}}) {
        body.setValue(QStringLiteral("ACOMPTE_montant"), QString::fromLatin1(deposit));
        RefreshBodyPayments(body);
        EXPECT_EQ(balance.highlightColour(), colour) << deposit;
        EXPECT_EQ(balance.drawColour(), colour) << deposit;
    }
    EXPECT_EQ(cost.highlightColour(), ui::kDefaultColour);
}

}  // namespace
}  // namespace qm::activity
