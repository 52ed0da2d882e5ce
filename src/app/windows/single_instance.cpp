#include "app/windows/single_instance.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cstring>

namespace qm::app::windows {

namespace {

bool fillAddress(const QString& path, sockaddr_un* address) {
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (bytes.size() >= int(sizeof(address->sun_path)))
        return false;
    std::memcpy(address->sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Connects to the socket; the descriptor, or -1 (with errno) when nobody listens.
int connectTo(const QString& path) {
    sockaddr_un address;
    if (!fillAddress(path, &address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

QString runtimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("quilmera-%1").arg(::getuid()));
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

}  // namespace

SingleInstance::SingleInstance(const QString& place, QObject* parent) : QObject(parent) {
    const QByteArray hash =
        QCryptographicHash::hash(place.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    path_ = QDir(runtimeFolder())
                .filePath(QStringLiteral("quilmera-%1.sock").arg(QString::fromLatin1(hash)));
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(QFile::encodeName(path_).constData());
    }
}

bool SingleInstance::activateRunning() {
    const int fd = connectTo(path_);
    if (fd < 0)
        return false;
    const char message[] = "activer\n";
    const ssize_t written = ::write(fd, message, sizeof(message) - 1);
    ::close(fd);
    return written > 0;
}

bool SingleInstance::listen() {
    if (fd_ >= 0)
        return true;
    sockaddr_un address;
    if (!fillAddress(path_, &address))
        return false;
    const QByteArray file = QFile::encodeName(path_);
    // A socket left by a program that ended without cleaning up answers nobody: it goes.
    const int probe = connectTo(path_);
    if (probe >= 0) {
        ::close(probe);
        return false;
    }
    ::unlink(file.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::onIncoming);
    return true;
}

// A later start says "activer"; a connection that says nothing (another start only looking
// whether the place is taken) asks for nothing.
void SingleInstance::onIncoming() {
    for (;;) {
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            break;
        auto* reader = new QSocketNotifier(client, QSocketNotifier::Read, this);
        connect(reader, &QSocketNotifier::activated, this, [this, reader, client] {
            char buffer[64];
            const ssize_t n = ::read(client, buffer, sizeof(buffer));
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            reader->setEnabled(false);
            reader->deleteLater();
            ::close(client);
            if (n > 0 && QByteArray(buffer, int(n)).startsWith("activer"))
                emit activationRequested();
        });
    }
}

}  // namespace qm::app::windows
