#include "activity/registry/activity_rules.h"

#include <QHash>
#include <stdexcept>

namespace qm::activity {

namespace {

QHash<QString, ActivityRulesFactory>& factories() {
    static QHash<QString, ActivityRulesFactory> map;
    return map;
}

}  // namespace

void registerActivityRules(const QString& code, ActivityRulesFactory factory) {
    const rules::ActivityDescriptor* a = rules::findActivity(code);
    if (!a)
        throw std::invalid_argument("no activity of code " + code.toStdString());
    factories().insert(a->code, std::move(factory));
}

std::unique_ptr<ActivityRules> makeActivityRules(const QString& code) {
    const rules::ActivityDescriptor* a = rules::findActivity(code);
    if (!a)
        return nullptr;
    const auto it = factories().constFind(a->code);
    if (it != factories().constEnd() && *it)
        return (*it)(*a);
    return std::make_unique<ActivityRules>(*a);
}

}  // namespace qm::activity
