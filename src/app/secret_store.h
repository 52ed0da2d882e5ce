#pragma once

#include <QString>
#include <optional>

namespace qm::data {
class Connection;
}

namespace qm::app {

// The per-workstation secret of the SMTP account.
inline const QString kMailPasswordKey = QStringLiteral("GMAIL_PASSWORD");

// Secrets of this workstation's user. Values are never logged nor put into messages.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret; nullopt with an empty error when there is none, nullopt with the cause when the
    // store cannot be read.
    virtual std::optional<QString> read(const QString& key, QString* error) = 0;
    virtual bool write(const QString& key, const QString& value, QString* error) = 0;
    // Removing a secret that is not there succeeds.
    virtual bool remove(const QString& key, QString* error) = 0;
};

// The desktop's keyring (Secret Service, KWallet) through QtKeychain. Each call waits for the
// keyring at most `timeoutMs`; without a keyring every call fails with its cause.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Quilmera"),
                                 int timeoutMs = 10000);
    std::optional<QString> read(const QString& key, QString* error) override;
    bool write(const QString& key, const QString& value, QString* error) override;
    bool remove(const QString& key, QString* error) override;

private:
    QString service_;
    int timeoutMs_;
};

// A file readable by its owner only (0600, in a 0700 folder), for a session without keyring.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(QString path);
    // "<config folder>/Quilmera/secrets" of the desktop user.
    static QString defaultPath();
    QString path() const { return path_; }

    std::optional<QString> read(const QString& key, QString* error) override;
    bool write(const QString& key, const QString& value, QString* error) override;
    bool remove(const QString& key, QString* error) override;

private:
    QString path_;
};

// The keyring when one runs, else the file. A secret written to the keyring is taken out of the
// file, so that no copy stays behind in it.
class WorkstationSecretStore : public SecretStore {
public:
    WorkstationSecretStore(SecretStore& keyring, SecretStore& file);
    std::optional<QString> read(const QString& key, QString* error) override;
    bool write(const QString& key, const QString& value, QString* error) override;
    bool remove(const QString& key, QString* error) override;

private:
    SecretStore& keyring_;
    SecretStore& file_;
};

// An SMTP password that an older version kept in the settings row moves to the workstation's
// store and is erased from the database. True when one was moved.
bool moveMailPasswordOutOfDatabase(data::Connection& conn, SecretStore& store, QString* error);

}  // namespace qm::app
