#pragma once

namespace qm::ui {

class Panel;
class PanelItem;

// The registration-period and state groups of a list's side bar: the group header shows the
// chosen option, and the date that goes with the choice is enabled only when it applies. The
// lists themselves read the ticked options when they build their conditions.

// Period: the first ticked of "InscriptionsJour", "InscriptionsSemaine", "InscriptionsMois",
// else "InscriptionsToutes"; `InscriptionsDate` and its label are enabled for the first three.
void ApplyRegistrationDateFilter(Panel& sideBar, PanelItem& header);

// State: the first ticked state option, overridden by a ticked payment option (cheque letters,
// transfers, and direct debits when asked); `EtatDate` is enabled exactly when a payment option
// is chosen. Options a sheet does not define are skipped.
void ApplyStateFilter(Panel& sideBar, PanelItem& header, bool withPaymentOptions,
                      bool withDirectDebits = false);

}  // namespace qm::ui
