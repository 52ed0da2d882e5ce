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

QString FixtureAccountingServices::GetEntryType(qint64 enr) {
    const auto it = entries_.constFind(enr);
    return it == entries_.cend() ? QString() : it->type;
}

bool FixtureAccountingServices::GetEntryState(qint64 enr) {
    const auto it = entries_.constFind(enr);
    if (it == entries_.cend())
        return true;
    if (year_ && !year_->allows(it->date))
        return true;
    return it->remitted || !it->reconciliation.isEmpty() || !it->lettering.isEmpty();
}

AnalyticBudget FixtureAccountingServices::PickAnalyticBudget(const QString& code) {
    if (code.isEmpty())
        return {};
    ++budgetLookups_;
    return budgets_.value(code.toUpper());
}

}  // namespace qm::activity
