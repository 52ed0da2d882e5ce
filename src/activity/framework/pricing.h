#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "activity/framework/registration.h"
#include "core/money.h"

namespace qm::core {
class MacroRunner;
}

namespace qm::activity {
struct ActivityContext;
}
namespace qm::rules {
struct LicenceSettings;
}

namespace qm::activity::framework {

struct SheetDescriptor;

// What a cap step reads: the registration being priced and the sheet's services.
struct CapInput {
    ActivityContext& ctx;
    const SheetDescriptor& sheet;
    const Registration& registration;
    core::MacroRunner* macros = nullptr;
    QString participationMacro;  // VBA_participationce of the activity's VBA row
    bool modifying = false;      // the registration is open with "ID_Modifier"
    const rules::LicenceSettings* licence = nullptr;  // the eligibility rule; none: no rule
};

// One cap on the council's share: answers the share it allows, given the share so far.
struct CapStep {
    QString name;
    std::function<core::Money(const CapInput&, core::Money share)> apply;
};

// The steps every activity starts from, in their order: the participation macro, eligibility, the
// season ceiling, the year ceiling, the analytic budget. An activity appends its own or replaces
// the list through its rules.
QList<CapStep> standardCapSteps();

// Runs the steps in order on a share that is not 0; once the share is 0 the later steps are
// skipped. The result is never negative.
core::Money applyCaps(const QList<CapStep>& steps, const CapInput& input, core::Money share);

// Caps one by one, for an activity's own list.
core::Money participationMacroCap(const CapInput& in, core::Money share);
core::Money eligibilityCap(const CapInput& in, core::Money share);
core::Money seasonCeilingCap(const CapInput& in, core::Money share);
core::Money yearCeilingCap(const CapInput& in, core::Money share);
core::Money analyticBudgetCap(const CapInput& in, core::Money share);

// What an activity's pricing hook answers before the caps: the lines, the cost and the share.
struct PriceDraft {
    QList<TariffLine> lines;
    core::Money total;
    core::Money share;
};

// A rate kept exact to the millionth (0,3335 for 33,35 %). A stored fraction is read into it
// once; the share it gives of an amount is rounded half away from zero to the cent.
class Rate {
public:
    Rate() = default;
    static Rate fromFraction(double fraction);
    // A stored fraction; Null, empty or no number is no rate.
    static Rate fromValue(const QVariant& value);

    qint64 millionths() const { return millionths_; }
    bool isZero() const { return millionths_ == 0; }
    core::Money of(core::Money amount) const;
    bool operator==(const Rate&) const = default;

private:
    qint64 millionths_ = 0;
};

// A count as the sheets read a typed ticket count: the leading number, 0 for none; kept within
// 0 and 32767 so that no sum of counts overflows.
int ticketCount(const QString& text);
int boundedCount(qint64 count);

// A value a macro gave back as money: Money itself, or a number; none for Null or no number.
std::optional<core::Money> moneyOf(const QVariant& value);

// The values a product macro reads of the registration, by the sheet's item keys.
QVariantMap macroView(const Registration& registration);

// Runs procedure `name` of module "Fonctions" with the product macro's arguments (member, date,
// price, registration, key); the result as money when it reads as one.
std::optional<core::Money> runProductMacro(core::MacroRunner* macros, const QString& name,
                                           const Registration& registration, core::Money price);

}  // namespace qm::activity::framework
