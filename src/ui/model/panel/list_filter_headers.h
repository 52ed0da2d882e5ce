#pragma once

namespace qm::ui {

class Panel;
class PanelItem;

// The registration-period and state groups of a list's side bar: the group header shows the
// chosen option, and the date that goes with the choice applies only with it. The lists
// themselves read the ticked options when they build their conditions.

// What becomes of the reference date and its label "du" while all the registrations are listed.
enum class ReferenceDate { Disabled, Hidden };

// Period: the first ticked of "InscriptionsJour", "InscriptionsSemaine", "InscriptionsMois",
// else "InscriptionsToutes"; `InscriptionsDate` and its label are enabled (or shown) for the
// first three, disabled (or hidden) for all.
void ApplyRegistrationDateFilter(Panel& sideBar, PanelItem& header,
                                 ReferenceDate whenAll = ReferenceDate::Disabled);

// State: the first ticked state option, overridden by a ticked payment option (cheque letters,
// transfers, and direct debits when asked); `EtatDate` is enabled exactly when a payment option
// is chosen. Options a sheet does not define are skipped.
void ApplyStateFilter(Panel& sideBar, PanelItem& header, bool withPaymentOptions,
                      bool withDirectDebits = false);

}  // namespace qm::ui
