#include "data/instance_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace qm::data {

QString InstanceLock::pathFor(const DataTarget& target) {
    return QDir(target.folder).filePath(target.baseName + QStringLiteral(" Instances.lock"));
}

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
    release();
}

bool InstanceLock::setLock(short type) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

bool InstanceLock::acquireShared(QString* error) {
    if (fd_ >= 0)
        return true;
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        if (error)
            *error = QStringLiteral(
                         "Le fichier « %1 » ne peut pas être créé dans le dossier des "
                         "données.")
                         .arg(path_);
        return false;
    }
    if (!setLock(F_RDLCK)) {
        // Someone holds the exclusive lock: a compaction or a restore is running.
        ::close(fd_);
        fd_ = -1;
        if (error)
            *error = QStringLiteral(
                "Les données sont en cours de compactage ou de restauration "
                "sur un autre poste : réessayez dans un moment.");
        return false;
    }
    return true;
}

bool InstanceLock::tryExclusive() {
    if (fd_ < 0)
        return false;
    if (exclusive_)
        return true;
    exclusive_ = setLock(F_WRLCK);
    return exclusive_;
}

void InstanceLock::releaseExclusive() {
    if (fd_ >= 0 && exclusive_)
        setLock(F_RDLCK);
    exclusive_ = false;
}

void InstanceLock::release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    exclusive_ = false;
}

}  // namespace qm::data
