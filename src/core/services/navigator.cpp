#include "core/services/navigator.h"

namespace qm::core {

void FakeNavigator::openForm(const QString& name) {
    const QString key = name.toLower();
    if (!forms_.contains(key))
        forms_.insert(key, {});
}

void FakeNavigator::closeForm(const QString& name) {
    forms_.remove(name.toLower());
}

void FakeNavigator::setFormValue(const QString& form, const QString& itemKey,
                                 const QVariant& value) {
    forms_[form.toLower()].insert(itemKey.toLower(), value);
}

bool FakeNavigator::isFormOpen(const QString& name) {
    return forms_.contains(name.toLower());
}

QVariant FakeNavigator::formValue(const QString& form, const QString& itemKey) {
    const auto it = forms_.constFind(form.toLower());
    if (it == forms_.constEnd())
        return {};
    return it->value(itemKey.toLower());
}

}  // namespace qm::core
