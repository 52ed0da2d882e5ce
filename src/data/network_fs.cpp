#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include "data/connection.h"

namespace qm::data {

bool isNetworkFileSystemType(const QString& fsType) {
    static const QSet<QString> network = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
        QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("ncpfs"),
        QStringLiteral("afs"), QStringLiteral("9p"), QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.smbnetfs"),
        QStringLiteral("fuse.glusterfs"), QStringLiteral("davfs"), QStringLiteral("fuse.rclone"),
        // Desktop mounts of remote shares and of a virtual
        // machine's host folders.
        QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.kio-fuse"),
        QStringLiteral("vboxsf"), QStringLiteral("fuse.vmhgfs-fuse"), QStringLiteral("fuse.s3fs")};
    return network.contains(fsType.toLower());
}

// The file system of a path is the one of the longest mount point that holds it.
bool isOnNetworkFileSystem(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    QString bestMount;
    QString bestType;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3)
            continue;
        // Mount points escape blanks as \040.
        QString mountPoint =
            QString::fromUtf8(fields[1]).replace(QLatin1String("\\040"), QLatin1String(" "));
        const bool holds = canonical == mountPoint || mountPoint == QLatin1String("/") ||
                           canonical.startsWith(mountPoint + QLatin1Char('/'));
        if (holds && mountPoint.size() >= bestMount.size()) {
            bestMount = mountPoint;
            bestType = QString::fromUtf8(fields[2]);
        }
    }
    return isNetworkFileSystemType(bestType);
}

}  // namespace qm::data
