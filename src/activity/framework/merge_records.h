#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <vector>

#include "activity/activity_context.h"
#include "activity/framework/sheet_descriptor.h"

namespace qm::activity::framework {

// The merge data of registrations, ready for the merge writer: the field list and one record of
// texts per registration.
struct RegistrationMergeData {
    // The field names separated by commas, the renamed member-field captions between double
    // quotes (inner ones doubled).
    QString fields;
    std::vector<QVariantList> records;
};

// The merge data of the registrations `keys` (0, a group row, counts for nothing), in the order
// of their key: the member's identity and contacts, the organisation's name, the registration's
// date and state, the activity's merge fields (their dates written "dd MMMM yyyy") and the
// amounts (the payments made with a mode as a plain number, the balance and the shares in
// euros). A member missing from the register leaves its fields empty, the title a blank.
RegistrationMergeData buildMergeData(ActivityContext& ctx, const SheetDescriptor& sheet,
                                     const QList<qint64>& keys);

}  // namespace qm::activity::framework
