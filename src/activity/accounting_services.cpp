#include "activity/accounting_services.h"

namespace qm::activity {

bool AccountingYear::allows(const QDate& date) const {
    if (!date.isValid())
        return true;  // an undated entry is not refused for its date
    if (first.isValid() && date < first)
        return false;
    if (last.isValid() && date > last.addMonths(overlapMonths))
        return false;
    return true;
}

}  // namespace qm::activity
