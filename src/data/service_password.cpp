#include "data/service_password.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "data/password_hash.h"

namespace qm::data {

namespace {

const QString kKey = QStringLiteral("Installation/service_password");

}  // namespace

QString defaultInstallationFile() {
    return QStringLiteral("/etc/quilmera/installation.ini");
}

bool setServicePassword(const QString& installationFile, const QString& password, QString* error) {
    if (password.isEmpty()) {
        if (error)
            *error = QStringLiteral("Le mot de passe de service ne peut pas être vide.");
        return false;
    }
    QDir().mkpath(QFileInfo(installationFile).absolutePath());
    QSettings s(installationFile, QSettings::IniFormat);
    s.setValue(kKey, data::hashPassword(password));
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (error)
            *error =
                QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(installationFile);
        return false;
    }
    return true;
}

ServicePasswordCheck verifyServicePassword(const QString& installationFile, const QString& typed) {
    if (!QFileInfo::exists(installationFile))
        return ServicePasswordCheck::NotConfigured;
    const QSettings s(installationFile, QSettings::IniFormat);
    const QString hash = s.value(kKey).toString();
    // Only a hash counts: a password written there in the clear is not accepted.
    if (!data::isPasswordHash(hash))
        return ServicePasswordCheck::NotConfigured;
    return data::verifyPassword(typed, hash) ? ServicePasswordCheck::Accepted
                                             : ServicePasswordCheck::Refused;
}

QString servicePasswordMissingMessage() {
    return QStringLiteral(
        "Aucun mot de passe de service n'est défini pour cette installation : "
        "l'administrateur le définit avec quilmera-admin.");
}

}  // namespace qm::data
