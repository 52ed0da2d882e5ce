#pragma once

#include "activity/framework/sheet_rules.h"

namespace qm::activities::ticketing {

// Ticketing: a show of an establishment, priced with one single tariff or by class (adult or
// child, subscriber or not), for the ticked persons of the member's household.
class TicketingRules : public activity::framework::SheetRules {
public:
    explicit TicketingRules(const rules::ActivityDescriptor& descriptor);

    activity::framework::PriceDraft price(const activity::framework::CapInput& in) override;
    void householdTaken(activity::ActivityContext& ctx,
                        activity::framework::Registration& r) override;
    QHash<QString, QString> seats(activity::ActivityContext& ctx,
                                  const activity::framework::Registration& r, bool saved) override;
};

// The sheet descriptor of ticketing.
activity::framework::SheetDescriptor ticketingSheet();

// Registers ticketing's rules with the activity registry (once).
void registerTicketing();

}  // namespace qm::activities::ticketing
