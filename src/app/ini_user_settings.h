#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/services/user_settings.h"

namespace qm::app {

// Sections of the user's values.
inline const QString kUserRoot;  // the user's own key: "Lancements multiples"
inline const QString kActivitesSection = QStringLiteral("Activités");
inline const QString kPersonnalisationSection = QStringLiteral("Personnalisation");
inline const QString kErgonomieSection = QStringLiteral("Personnalisation/Ergonomie");
inline const QString kPositionSection = QStringLiteral("Personnalisation/Position Fenêtre");
inline const QString kFicheSection = QStringLiteral("Personnalisation/Fiche Signalétique");

// A stored switch: on when the text reads as a number other than 0, decimal or "&H…" hexadecimal
// ("-1" is what the program writes); absent, empty or anything else is off.
bool isSwitchOn(const QString& text);
// The number a stored text reads as, the same way; 0 when it reads as none.
qint64 storedNumber(const QString& text);

// Per-user values in an INI file of the user's config folder: one group per login (upper case),
// then the section's keys, then the value. Names are matched without case, as the values always
// were; names are escaped so that "/", "\" and "%" in a list's caption stay in one name.
class IniUserSettings : public core::UserSettings {
public:
    explicit IniUserSettings(const QString& filePath, const QString& login = {});
    ~IniUserSettings() override;

    // "<config folder>/Quilmera/utilisateurs.ini" of the desktop user.
    static QString defaultFilePath();
    QString filePath() const;

    QString user() const override { return user_; }
    void setUser(const QString& login) override { user_ = login; }
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const override;
    void setValue(const QString& section, const QString& key, const QString& value) override;
    bool contains(const QString& section, const QString& key) const override;
    void remove(const QString& section, const QString& key) override;

    // Writes pending changes to the file; false when it cannot be written.
    bool sync();

private:
    // The stored path of a value: existing groups and names found without case, else as given.
    QString resolve(const QString& section, const QString& key, bool* exists) const;

    std::unique_ptr<QSettings> settings_;
    QString user_;
};

}  // namespace qm::app
