#pragma once

#include <QString>

namespace qm::data {

// The service password lets the options switch the automatic postings off ("Les transferts
// comptables ne seront pas générés"). It belongs to the installation, not to the program: its
// Argon2id hash is kept in the installation file, written by the administrator (quilmera-admin),
// readable by every user, writable by root only.
//
// File: INI, key "Installation/service_password", value the hash of data/password_hash.h.
QString defaultInstallationFile();  // /etc/quilmera/installation.ini

bool setServicePassword(const QString& installationFile, const QString& password,
                        QString* error = nullptr);

enum class ServicePasswordCheck { Accepted, Refused, NotConfigured };
// The typed password against the installation's (case counts). Without a configured password
// nothing is accepted.
ServicePasswordCheck verifyServicePassword(const QString& installationFile, const QString& typed);

// What the user is told when no service password is configured.
QString servicePasswordMissingMessage();

}  // namespace qm::data
