#pragma once

#include "activity/framework/sheet_rules.h"

namespace qm::activities::subscriptions {

// A subscription: one person of the household subscribes to an offer of a cultural centre in one
// of its formulas, with the shows of the centre's programme ticked, each at the formula's price.
class SubscriptionRules : public activity::framework::SheetRules {
public:
    explicit SubscriptionRules(const rules::ActivityDescriptor& descriptor);

    activity::framework::PriceDraft price(const activity::framework::CapInput& in) override;
    QList<activity::framework::CapStep> capSteps() const override;
    bool readyToPrice(const activity::framework::Registration& r) const override;
    QList<activity::framework::OptionRow> optionRows(
        activity::ActivityContext& ctx, const activity::framework::Registration& r) override;
    QList<QPair<qint64, QString>> dropDown(activity::ActivityContext& ctx, const QString& key,
                                           const activity::framework::Registration& r) override;
    std::optional<core::CheckFailure> check(activity::ActivityContext& ctx,
                                            const activity::framework::Registration& r,
                                            int page) override;
};

// The formula's slot, 1 to 5: which of a show's five subscription prices applies; 0 when the
// formula names none of them.
int formulaSlot(const activity::framework::Registration& r);

activity::framework::SheetDescriptor subscriptionSheet();

// Registers the subscriptions' rules with the activity registry (once).
void registerSubscriptions();

}  // namespace qm::activities::subscriptions
