#include "app/secret_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qt6keychain/keychain.h>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include "data/connection.h"
#include "data/db_error.h"
#include "data/field_io.h"
#include "data/schema_tests.h"

namespace qm::app {

namespace {

// Runs a keyring job to its end or to the time limit.
bool runJob(QKeychain::Job* job, int timeoutMs, QString* error, bool* notFound) {
    job->setAutoDelete(true);
    QPointer<QKeychain::Job> guard(job);
    QEventLoop loop;
    bool finished = false;
    QKeychain::Error code = QKeychain::NoError;
    QString text;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* j) {
        finished = true;
        code = j->error();
        text = j->errorString();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    if (!finished) {
        // The job deletes itself when the keyring answers at last; nothing of this call may hear
        // it then.
        if (guard)
            QObject::disconnect(guard, nullptr, nullptr, nullptr);
        if (error)
            *error = QStringLiteral("Le trousseau de clés du système ne répond pas.");
        return false;
    }
    if (notFound)
        *notFound = code == QKeychain::EntryNotFound;
    if (code != QKeychain::NoError && code != QKeychain::EntryNotFound) {
        if (error)
            *error = QStringLiteral("Trousseau de clés du système indisponible : %1").arg(text);
        return false;
    }
    return true;
}

QMap<QString, QString> parseSecrets(const QByteArray& content) {
    QMap<QString, QString> map;
    for (const QByteArray& line : content.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        map.insert(QString::fromUtf8(QByteArray::fromBase64(line.left(tab))),
                   QString::fromUtf8(QByteArray::fromBase64(line.mid(tab + 1))));
    }
    return map;
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs) {}

std::optional<QString> KeychainSecretStore::read(const QString& key, QString* error) {
    if (error)
        error->clear();
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    QString value;
    QObject::connect(job, &QKeychain::Job::finished, job, [&value](QKeychain::Job* j) {
        value = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
    });
    bool notFound = false;
    if (!runJob(job, timeoutMs_, error, &notFound) || notFound)
        return std::nullopt;
    return value;
}

bool KeychainSecretStore::write(const QString& key, const QString& value, QString* error) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(value);
    return runJob(job, timeoutMs_, error, nullptr);
}

bool KeychainSecretStore::remove(const QString& key, QString* error) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    return runJob(job, timeoutMs_, error, nullptr);
}

FileSecretStore::FileSecretStore(QString path) : path_(std::move(path)) {}

QString FileSecretStore::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Quilmera/secrets"));
}

std::optional<QString> FileSecretStore::read(const QString& key, QString* error) {
    if (error)
        error->clear();
    QFile f(path_);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Le fichier des secrets « %1 » est illisible.").arg(path_);
        return std::nullopt;
    }
    const QMap<QString, QString> map = parseSecrets(f.readAll());
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return std::nullopt;
    return *it;
}

bool FileSecretStore::write(const QString& key, const QString& value, QString* error) {
    QMap<QString, QString> map;
    {
        QFile f(path_);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly)) {
                if (error)
                    *error =
                        QStringLiteral("Le fichier des secrets « %1 » est illisible.").arg(path_);
                return false;
            }
            map = parseSecrets(f.readAll());
        }
    }
    if (value.isNull())
        map.remove(key);
    else
        map.insert(key, value);

    const QString folder = QFileInfo(path_).absolutePath();
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    QByteArray content;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        content += it.key().toUtf8().toBase64() + '\t' + it.value().toUtf8().toBase64() + '\n';

    // Written beside the file with 0600 from its creation, then put in its place.
    const QByteArray target = QFile::encodeName(path_);
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0;
    qsizetype written = 0;
    while (ok && written < content.size()) {
        const ssize_t n =
            ::write(fd, content.constData() + written, size_t(content.size() - written));
        ok = n > 0;
        written += n > 0 ? n : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        if (error)
            *error =
                QStringLiteral("Le fichier des secrets « %1 » ne peut pas être écrit.").arg(path_);
    }
    return ok;
}

bool FileSecretStore::remove(const QString& key, QString* error) {
    QString why;
    if (!read(key, &why)) {
        if (!why.isEmpty() && error)
            *error = why;
        return why.isEmpty();
    }
    return write(key, QString(), error);
}

WorkstationSecretStore::WorkstationSecretStore(SecretStore& keyring, SecretStore& file)
    : keyring_(keyring), file_(file) {}

std::optional<QString> WorkstationSecretStore::read(const QString& key, QString* error) {
    QString keyringError;
    if (std::optional<QString> v = keyring_.read(key, &keyringError))
        return v;
    return file_.read(key, error);
}

bool WorkstationSecretStore::write(const QString& key, const QString& value, QString* error) {
    QString keyringError;
    if (keyring_.write(key, value, &keyringError)) {
        file_.remove(key, nullptr);
        return true;
    }
    return file_.write(key, value, error);
}

bool WorkstationSecretStore::remove(const QString& key, QString* error) {
    QString keyringError;
    keyring_.remove(key, &keyringError);
    return file_.remove(key, error);
}

bool moveMailPasswordOutOfDatabase(data::Connection& conn, SecretStore& store, QString* error) {
    const QString table = QStringLiteral("LICENCE");
    if (!data::columnExists(conn, table, kMailPasswordKey))
        return false;
    const QString stored = data::readSettingColumn(conn, table, kMailPasswordKey, QString());
    if (stored.isEmpty())
        return false;
    if (!store.write(kMailPasswordKey, stored, error))
        return false;
    const data::Dialect& d = conn.dialect();
    conn.exec(
        QStringLiteral("UPDATE %1 SET %2 = NULL").arg(d.ident(table), d.ident(kMailPasswordKey)));
    return true;
}

}  // namespace qm::app
