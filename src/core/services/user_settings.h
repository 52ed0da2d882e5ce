#pragma once

#include <QMap>
#include <QString>

namespace qm::core {

// Per-user preferences (list columns, filters, window position, colours). Values are texts, as
// the program always wrote them; callers convert. The section is a path of keys separated by
// "/" ("Personnalisation/Ergonomie"). Everything is read and written for the current user.
class UserSettings {
public:
    virtual ~UserSettings() = default;

    // The login the values belong to; set at login.
    virtual QString user() const = 0;
    virtual void setUser(const QString& login) = 0;

    // The stored text, or `defaultValue` when the value is missing.
    virtual QString value(const QString& section, const QString& key,
                          const QString& defaultValue = {}) const = 0;
    virtual void setValue(const QString& section, const QString& key, const QString& value) = 0;
    virtual bool contains(const QString& section, const QString& key) const = 0;
    virtual void remove(const QString& section, const QString& key) = 0;
};

// Settings kept in memory, one set per login (logins compared without case).
class MemoryUserSettings : public UserSettings {
public:
    explicit MemoryUserSettings(const QString& login = {}) : user_(login) {}

    QString user() const override { return user_; }
    void setUser(const QString& login) override { user_ = login; }
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const override;
    void setValue(const QString& section, const QString& key, const QString& value) override;
    bool contains(const QString& section, const QString& key) const override;
    void remove(const QString& section, const QString& key) override;

private:
    QString path(const QString& section, const QString& key) const;

    QString user_;
    QMap<QString, QString> values_;
};

}  // namespace qm::core
