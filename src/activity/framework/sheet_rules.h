#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "activity/framework/pricing.h"
#include "activity/framework/sheet_descriptor.h"
#include "activity/registry/activity_rules.h"
#include "core/check_failure.h"

namespace qm::activity {
struct ActivityContext;
}

namespace qm::activity::framework {

class SheetController;

// What the shared sheet asks an activity: its descriptor, and hooks where its behaviour is its
// own. The registry's rules factory of the activity's code makes it; every hook but pricing has
// the shared behaviour.
class SheetRules : public ActivityRules {
public:
    SheetRules(const rules::ActivityDescriptor& descriptor, SheetDescriptor sheet)
        : ActivityRules(descriptor), sheet_(std::move(sheet)) {}

    const SheetDescriptor& sheet() const { return sheet_; }

    // The lines, the cost and the council's share of the ticked participants before the caps.
    virtual PriceDraft price(const CapInput& input) = 0;
    // The caps on the share, in order. The standard steps unless the activity changes them.
    virtual QList<CapStep> capSteps() const { return standardCapSteps(); }
    // Whether the registration can be priced once its products and season are loaded.
    virtual bool readyToPrice(const Registration& r) const {
        return r.product.isValid() && (!sheet_.hasFormula || r.formula.isValid());
    }

    // After the household was taken or a registration loaded (subscriber boxes and the like).
    virtual void householdTaken(ActivityContext& ctx, Registration& r) {
        (void)ctx;
        (void)r;
    }
    // The activity's own checks of page `page` after the shared ones passed: nothing passes.
    virtual std::optional<core::CheckFailure> check(ActivityContext& ctx, const Registration& r,
                                                    int page) {
        (void)ctx;
        (void)r;
        (void)page;
        return std::nullopt;
    }
    // The rows offered to tick beside the product, rebuilt when the product changes; none by
    // default. A registration loaded ticks back those whose key one of its lines carries.
    virtual QList<OptionRow> optionRows(ActivityContext& ctx, const Registration& r) {
        (void)ctx;
        (void)r;
        return {};
    }
    // The values of the seat rows the descriptor declares, by key; none by default. `saved`: the
    // registration shown is in the database, and counts there once.
    virtual QHash<QString, QString> seats(ActivityContext& ctx, const Registration& r, bool saved) {
        (void)ctx;
        (void)r;
        (void)saved;
        return {};
    }
    // The entries of a drop-down list of the sheet, rebuilt when it opens: (key, caption).
    virtual QList<QPair<qint64, QString>> dropDown(ActivityContext& ctx, const QString& key,
                                                   const Registration& r);
    // A command the shared sheet does not know; true when the activity took it.
    virtual bool command(SheetController& sheet, const QString& id) {
        (void)sheet;
        (void)id;
        return false;
    }
    // The label of the registration in payment and till lines and in the posting.
    virtual QString label(const Registration& r) const;

private:
    SheetDescriptor sheet_;
};

// The rules of a code as the shared sheet needs them; null when the code's activity has none.
std::unique_ptr<SheetRules> makeSheetRules(const QString& code);

}  // namespace qm::activity::framework
