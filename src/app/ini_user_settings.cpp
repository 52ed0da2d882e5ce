#include "app/ini_user_settings.h"

#include <QDir>
#include <QStandardPaths>

namespace qm::app {

namespace {

// One name of the path: QSettings reads "/" as a separator and refuses "\".
QString escapeName(const QString& name) {
    QString out = name;
    out.replace(QLatin1Char('%'), QLatin1String("%25"));
    out.replace(QLatin1Char('/'), QLatin1String("%2F"));
    out.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return out.isEmpty() ? QStringLiteral("%00") : out;
}

QString findNoCase(const QStringList& names, const QString& wanted) {
    if (names.contains(wanted))
        return wanted;
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

}  // namespace

bool isSwitchOn(const QString& text) {
    return storedNumber(text) != 0;
}

qint64 storedNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        bool ok = false;
        const quint64 v = digits.toULongLong(&ok, 16);
        // Eight digits are a 32-bit value, as colours were written.
        return ok ? (digits.size() <= 8 ? qint64(qint32(quint32(v))) : qint64(v)) : 0;
    }
    int end = 0;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t.at(end).isDigit()) ++end;
    bool ok = false;
    const qint64 v = t.left(end).toLongLong(&ok);
    return ok ? v : 0;
}

IniUserSettings::IniUserSettings(const QString& filePath, const QString& login)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)), user_(login) {}

IniUserSettings::~IniUserSettings() {
    settings_->sync();
}

QString IniUserSettings::defaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Quilmera/utilisateurs.ini"));
}

QString IniUserSettings::filePath() const {
    return settings_->fileName();
}

QString IniUserSettings::resolve(const QString& section, const QString& key, bool* exists) const {
    QStringList wanted{escapeName(user_.trimmed().toUpper())};
    for (const QString& part : section.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        wanted << escapeName(part);

    // Walk the groups from the top, taking an existing group of another case where there is one.
    QSettings& s = *settings_;
    QStringList path;
    bool found = true;
    for (const QString& name : wanted) {
        QString actual;
        if (found) {
            s.beginGroup(path.join(QLatin1Char('/')));
            actual = findNoCase(s.childGroups(), name);
            s.endGroup();
        }
        if (actual.isEmpty()) {
            found = false;
            actual = name;
        }
        path << actual;
    }
    const QString escapedKey = escapeName(key);
    QString actualKey;
    if (found) {
        s.beginGroup(path.join(QLatin1Char('/')));
        actualKey = findNoCase(s.childKeys(), escapedKey);
        s.endGroup();
    }
    if (exists)
        *exists = !actualKey.isEmpty();
    path << (actualKey.isEmpty() ? escapedKey : actualKey);
    return path.join(QLatin1Char('/'));
}

QString IniUserSettings::value(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    bool exists = false;
    const QString path = resolve(section, key, &exists);
    return exists ? settings_->value(path).toString() : defaultValue;
}

void IniUserSettings::setValue(const QString& section, const QString& key, const QString& value) {
    settings_->setValue(resolve(section, key, nullptr), value);
}

bool IniUserSettings::contains(const QString& section, const QString& key) const {
    bool exists = false;
    resolve(section, key, &exists);
    return exists;
}

void IniUserSettings::remove(const QString& section, const QString& key) {
    bool exists = false;
    const QString path = resolve(section, key, &exists);
    if (exists)
        settings_->remove(path);
}

bool IniUserSettings::sync() {
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace qm::app
