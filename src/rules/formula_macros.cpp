#include "rules/formula_macros.h"

#include "core/dates.h"
#include "core/services/macro_runner.h"
#include "rules/db_support.h"
#include "rules/family.h"

namespace qm::rules {

bool formulaMacroAllows(core::MacroRunner* macros, const LicenceSettings& settings,
                        const QString& member, const QString& date) {
    if (settings.eligibiliteVba.isEmpty() || !settings.eligibiliteVba2)
        return true;
    return namedFormulaMacroAllows(macros, settings.eligibiliteVba, member, date);
}

bool namedFormulaMacroAllows(core::MacroRunner* macros, const QString& procedure,
                             const QString& member, const QString& date) {
    if (member.isEmpty() || !core::readDate(date).isValid())
        return false;
    if (!macros)
        return false;
    QVariantList args{member, date};
    const core::MacroResult r = macros->run(QStringLiteral("Formules"), procedure, args);
    return r.ok && macroFlag(r.value).value_or(false);
}

}  // namespace qm::rules
