#include "core/services/user_settings.h"

namespace qm::core {

QString MemoryUserSettings::path(const QString& section, const QString& key) const {
    return user_.toUpper() + u'\x1f' + section + u'\x1f' + key;
}

QString MemoryUserSettings::value(const QString& section, const QString& key,
                                  const QString& defaultValue) const {
    return values_.value(path(section, key), defaultValue);
}

void MemoryUserSettings::setValue(const QString& section, const QString& key,
                                  const QString& value) {
    values_.insert(path(section, key), value);
}

bool MemoryUserSettings::contains(const QString& section, const QString& key) const {
    return values_.contains(path(section, key));
}

void MemoryUserSettings::remove(const QString& section, const QString& key) {
    values_.remove(path(section, key));
}

}  // namespace qm::core
