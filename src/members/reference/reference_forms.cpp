#include "members/reference/reference_forms.h"

#include "members/reference/bodies_form.h"
#include "members/reference/dependant_kinds_form.h"
#include "members/reference/reference_years_form.h"
#include "members/reference/situation_forms.h"

namespace qm::members {

QList<int> referenceFormIds() {
    return {BodiesForm::kNavigatorId, ReferenceYearsForm::kNavigatorId, SituationsForm::kSpousesId,
            SituationsForm::kChildrenId, DependantKindsForm::kNavigatorId};
}

std::unique_ptr<LookupTableForm> makeReferenceForm(int navigatorId, data::Connection& conn,
                                                   core::Services services) {
    switch (navigatorId) {
        case BodiesForm::kNavigatorId:
            return std::make_unique<BodiesForm>(conn, services);
        case ReferenceYearsForm::kNavigatorId:
            return std::make_unique<ReferenceYearsForm>(conn, services);
        case SituationsForm::kSpousesId:
            return std::make_unique<SituationsForm>(true, conn, services);
        case SituationsForm::kChildrenId:
            return std::make_unique<SituationsForm>(false, conn, services);
        case DependantKindsForm::kNavigatorId:
            return std::make_unique<DependantKindsForm>(conn, services);
        default:
            return nullptr;
    }
}

}  // namespace qm::members
