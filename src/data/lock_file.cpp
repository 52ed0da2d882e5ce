#include "data/lock_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace qm::data {

namespace {

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// One byte at `offset`; F_OFD_* needs l_pid = 0.
struct flock byteRange(short type, quint64 offset) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    return fl;
}

// The guard of a key's byte, beyond every key's offset: whoever takes or lets go of the byte, or
// reads who holds it, holds the guard meanwhile, so that the holder's file always goes with the
// byte. Held for a file write at most, by a live process: polled, never waited on blindly.
quint64 guardOffset(quint64 offset) {
    return offset + (quint64{1} << kLockOffsetBits);
}

constexpr int kGuardPolls = 20000;  // …of 100 µs: two seconds at most
constexpr useconds_t kGuardPollUs = 100;

bool takeGuard(int fd, quint64 offset) {
    struct flock fl = byteRange(F_WRLCK, guardOffset(offset));
    for (int i = 0; i < kGuardPolls; ++i) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return false;
        ::usleep(kGuardPollUs);
    }
    return false;
}

void dropGuard(int fd, quint64 offset) {
    struct flock fl = byteRange(F_UNLCK, guardOffset(offset));
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

}  // namespace

quint64 lockOffset(const QString& key) {
    // FNV-1a over UTF-8, then a murmur finaliser so that short keys spread over the low bits too.
    // Stable across processes and builds, unlike qHash.
    quint64 h = 0xcbf29ce484222325ULL;
    for (const char c : key.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h & ((quint64{1} << kLockOffsetBits) - 1);
}

QString lockHolderFolder(const QString& lockPath) {
    return lockPath + QStringLiteral(".postes");
}

FileRangeLock::FileRangeLock(QString lockPath, Identity identity)
    : lockPath_(std::move(lockPath)), identity_(std::move(identity)) {}

FileRangeLock::~FileRangeLock() {
    release();
}

LockAttempt FileRangeLock::tryAcquire(const QString& key) {
    release();
    LockAttempt attempt;
    const quint64 offset = lockOffset(key);
    // O_CLOEXEC: a child process must not share (and so keep alive) this description's locks.
    const int fd =
        ::open(QFile::encodeName(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        attempt.error = QStringLiteral("Le fichier des verrous '%1' ne peut pas être ouvert : %2")
                            .arg(QDir::toNativeSeparators(lockPath_), systemError(errno));
        return attempt;
    }
    if (!takeGuard(fd, offset)) {
        attempt.error = QStringLiteral("Le verrou ne peut pas être posé dans '%1' : %2")
                            .arg(QDir::toNativeSeparators(lockPath_), systemError(errno));
        ::close(fd);
        return attempt;
    }
    struct flock fl = byteRange(F_WRLCK, offset);
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
        fd_ = fd;
        offset_ = offset;
        writeHolder(offset);
        dropGuard(fd, offset);
        attempt.status = LockStatus::Acquired;
        return attempt;
    }
    const int err = errno;
    if (err == EAGAIN || err == EACCES) {
        attempt.status = LockStatus::Held;
        attempt.holder = readHolder(offset);
    }
    ::close(fd);  // drops the guard with the description
    if (attempt.status != LockStatus::Held) {
        attempt.error = QStringLiteral("Le verrou ne peut pas être posé dans '%1' : %2")
                            .arg(QDir::toNativeSeparators(lockPath_), systemError(err));
    }
    return attempt;
}

void FileRangeLock::release() {
    if (fd_ < 0)
        return;
    // Holder file first, while the byte still guards it against the next holder's write; under
    // the guard, so that nobody refused meanwhile finds the byte held and the file gone. Without
    // the guard in time the byte goes all the same: a name missing once is better than a row
    // that stays locked.
    takeGuard(fd_, offset_);
    QFile::remove(holderPath(offset_));
    ::close(fd_);  // drops the byte and the guard
    fd_ = -1;
}

QString FileRangeLock::holderPath(quint64 offset) const {
    return QDir(lockHolderFolder(lockPath_))
        .filePath(QStringLiteral("%1").arg(offset, 10, 16, QLatin1Char('0')));
}

Identity FileRangeLock::readHolder(quint64 offset) const {
    QFile f(holderPath(offset));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.read(4096)).split(QLatin1Char('\n'));
    return {lines.value(0).trimmed(), lines.value(1).trimmed()};
}

void FileRangeLock::writeHolder(quint64 offset) const {
    // Best effort: without it the refusal only lacks the holder's name.
    if (!QDir().mkpath(lockHolderFolder(lockPath_)))
        return;
    QSaveFile f(holderPath(offset));  // renamed into place: a reader never sees half a file
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(identity_.user.toUtf8() + '\n' + identity_.workstation.toUtf8() + '\n');
    f.commit();
}

}  // namespace qm::data
