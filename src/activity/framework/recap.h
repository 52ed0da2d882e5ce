#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "activity/framework/registration.h"
#include "activity/framework/sheet_descriptor.h"

namespace qm::activity::framework {

// One row of the recapitulation beside the sheet: an outline of texts.
struct RecapRow {
    QString text;
    int level = 0;
    bool node = true;
    int height = 240;  // twips
    bool bold = false;
    int pointSize = 8;
    bool centred = false;

    bool operator==(const RecapRow&) const = default;
};

// The recap of the registration: the member, the season with what the member already used of
// its ceilings (this registration's share included in the money), the costs, the share, the
// family's cost and, once a schedule exists, the signed balance, "Reste à payer" by the family or
// "à Rembourser" by the council on a sheet of refunds. `countCaption` names what the counts count
// ("Nombre de tickets déjà achetés" on ticketing); `spec` says how the activity's recap differs,
// `familyDue` is what the family owes where `spec` asks for it. Empty without a member; two rows
// without a product.
QList<RecapRow> buildRecap(const Registration& r, const QString& countCaption,
                           std::optional<core::Money> balance,
                           PaymentStyle style = PaymentStyle::Payments, const RecapSpec& spec = {},
                           core::Money familyDue = {});

}  // namespace qm::activity::framework
