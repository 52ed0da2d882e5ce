#pragma once

#include <QString>

#include "rules/settings_reads.h"

namespace qm::core {
class MacroRunner;
}

namespace qm::rules {

// The organisation's eligibility rule for the council's share: true when no rule is named or it
// is switched off (`ELIGIBILITE_vba`, `ELIGIBILITE_vba2`); otherwise the answer of that procedure
// of module "Formules" called with (member, date). An empty member, a date that is no date, a
// missing macro project or procedure, an error inside it or an answer that is no flag all give
// false: the sheet then grants no council's share.
bool formulaMacroAllows(core::MacroRunner* macros, const LicenceSettings& settings,
                        const QString& member, const QString& date);

// The same with an activity's own procedure, without the settings tests.
bool namedFormulaMacroAllows(core::MacroRunner* macros, const QString& procedure,
                             const QString& member, const QString& date);

}  // namespace qm::rules
