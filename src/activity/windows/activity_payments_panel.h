#pragma once

#include <functional>

#include "activity/activity_context.h"
#include "activity/framework/registration.h"
#include "activity/framework/sheet_controller.h"
#include "activity/framework/sheet_descriptor.h"

namespace qm::ui {
class Panel;
}

namespace qm::activity {

// The payments page of an activity sheet answers the user: the button of an amount fills its
// row, the button of a council refund's piece proposes the next number, the mode and schedule
// lists fill when they open, and a value taken rebuilds the schedule; `after` then shows the
// sheet again. Nothing opens or changes while the sheet is only looked at.
void wirePaymentsPage(ActivityContext& ctx, framework::SheetController& controller,
                      std::function<void()> after);

// The product's read-only rows on the registration page: those under the member after the
// agency, the others folded under " Plus d'informations..." after the product (and formula)
// items. Nothing for an activity that declares none.
void addProductInfo(ui::Panel& activity, const framework::SheetDescriptor& sheet);
// Their values for the registration shown: empty while no product is chosen.
void showProductInfo(ui::Panel& activity, const framework::SheetDescriptor& sheet,
                     const framework::Registration& r);

}  // namespace qm::activity
