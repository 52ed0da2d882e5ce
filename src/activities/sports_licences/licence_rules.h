#pragma once

#include "activity/framework/sheet_rules.h"

namespace qm::activities::sports_licences {

// A sports licence: the council refunds a rate of the licence's price, the price counted up to
// the club's ceiling, or what the club's macro says; the analytic budget caps the share.
class LicenceRules : public activity::framework::SheetRules {
public:
    explicit LicenceRules(const rules::ActivityDescriptor& descriptor);

    activity::framework::PriceDraft price(const activity::framework::CapInput& in) override;
    QList<activity::framework::CapStep> capSteps() const override;
    std::optional<core::CheckFailure> check(activity::ActivityContext& ctx,
                                            const activity::framework::Registration& r,
                                            int page) override;
    // The clubs offered are those whose period holds the registration date.
    QList<QPair<qint64, QString>> dropDown(activity::ActivityContext& ctx, const QString& key,
                                           const activity::framework::Registration& r) override;
    QString label(const activity::framework::Registration& r) const override;
};

// The licence price as typed (an amount or a short sum, "100+20"), to the cent, into the sheet.
void setLicencePrice(activity::framework::SheetController& sheet, const QString& typed);

activity::framework::SheetDescriptor licenceSheet();

// Registers the sports licences' rules with the activity registry (once).
void registerSportsLicences();

}  // namespace qm::activities::sports_licences
