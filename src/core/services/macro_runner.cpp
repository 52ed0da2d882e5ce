#include "core/services/macro_runner.h"

#include "core/text.h"

namespace qm::core {

QString FakeMacroRunner::keyOf(const QString& module, const QString& procedure) {
    return module.toLower() + u'.' + procedure.toLower();
}

void FakeMacroRunner::on(const QString& module, const QString& procedure, Handler handler) {
    handlers_.insert(keyOf(module, procedure), std::move(handler));
}

void FakeMacroRunner::returns(const QString& module, const QString& procedure,
                              const QVariant& value) {
    on(module, procedure, [value](QVariantList&) { return MacroResult{true, value, {}}; });
}

void FakeMacroRunner::fails(const QString& module, const QString& procedure, const QString& error) {
    on(module, procedure, [error](QVariantList&) { return MacroResult{false, {}, error}; });
}

MacroResult FakeMacroRunner::run(const QString& module, const QString& procedure,
                                 QVariantList& args) {
    calls_.push_back({module, procedure, args});
    const auto it = handlers_.constFind(keyOf(module, procedure));
    if (it == handlers_.constEnd())
        return {false, {}, QStringLiteral("Procédure introuvable : %1.%2").arg(module, procedure)};
    QVariantList working = args;
    MacroResult result = (*it)(working);
    if (result.ok)
        args = working;
    return result;
}

int FakeMacroRunner::callCount(const QString& module, const QString& procedure) const {
    int n = 0;
    for (const MacroCall& c : calls_)
        if (equalsNoCase(c.module, module) && equalsNoCase(c.procedure, procedure))
            ++n;
    return n;
}

}  // namespace qm::core
