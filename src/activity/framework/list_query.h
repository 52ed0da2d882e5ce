#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include "activity/framework/sheet_descriptor.h"
#include "ui/model/loader/grid_loader.h"
#include "ui/model/loader/list_filters.h"

namespace qm::data {
class Dialect;
}

namespace qm::activity::framework {

// The filters of an activity's list bars.
struct RegistrationListFilters {
    QDate periodStart;  // on ACTIVITE_date_debut; an invalid date is no bound
    QDate periodEnd;
    ui::RegistrationPeriod registrations = ui::RegistrationPeriod::All;
    QDate reference;  // the registration-date filter's day
    enum class State { All, InProgress, Accepted, Refused };
    State state = State::All;
    bool unpaid = false;  // "Non soldées"
    enum class InvoiceYear { All, Previous, Current, Next };
    InvoiceYear invoiceYear = InvoiceYear::All;  // ACCORD_date against the period
};

// The renamed member-field captions ("OD_matricule2" …); a missing one takes its default.
using MemberCaptions = QHash<QString, QString>;

// ACTIVITES joined to its product, its formula, its member (OD) and the activity's extra joins:
// what the list, the statement and the merge read from.
QString registrationJoins(const SheetDescriptor& sheet);

// The list of an activity's registrations as a grid request: the shared columns (piece, dates,
// member), the activity's columns, the participant columns, the shared registration columns and
// the totals with the balance, every value bound. A column whose caption is in `hidden` is
// selected as Null (the member's name and the totals never are).
ui::GridLoadRequest buildRegistrationList(const data::Dialect& dialect,
                                          const SheetDescriptor& sheet,
                                          const RegistrationListFilters& filters,
                                          const QSet<QString>& hidden = {},
                                          const MemberCaptions& captions = {});

}  // namespace qm::activity::framework
