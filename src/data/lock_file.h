#pragma once

#include <QString>
#include <QtGlobal>

#include "data/lock_backend.h"

namespace qm::data {

// Offsets of the lock file are a stable hash of the key folded into 2^40 values. Two keys that
// collide share one byte: the second is refused as if held (never granted twice), and with a few
// hundred live locks the chance of it is below one in a billion.
constexpr int kLockOffsetBits = 40;
quint64 lockOffset(const QString& key);

// Where the holder of a byte of the lock file writes who it is, for the refused workstation.
QString lockHolderFolder(const QString& lockPath);

// A byte-range lock of the lock file (open-file-description lock, F_OFD_SETLK), held by the live
// process and dropped by the kernel when it dies. Every object opens the file itself, so two
// objects of one process exclude each other.
//
// The holder's identity goes into a small file named after the offset, written once the byte is
// held and removed before it is let go: only the holder of the byte ever writes that file. Taking
// the byte and writing the file, removing the file and letting go of the byte, and a refusal's
// reading of the file each happen under a second byte, the key's guard, so that a refused
// workstation always finds the name of the holder that refused it. A file left by a holder that
// died is harmless: the byte is the truth, and the next holder overwrites it.
class FileRangeLock : public LockBackend {
public:
    FileRangeLock(QString lockPath, Identity identity);
    ~FileRangeLock() override;
    FileRangeLock(const FileRangeLock&) = delete;
    FileRangeLock& operator=(const FileRangeLock&) = delete;

    LockAttempt tryAcquire(const QString& key) override;
    void release() override;
    bool isHeld() const override { return fd_ >= 0; }

private:
    QString holderPath(quint64 offset) const;
    Identity readHolder(quint64 offset) const;
    void writeHolder(quint64 offset) const;

    QString lockPath_;
    Identity identity_;
    int fd_ = -1;
    quint64 offset_ = 0;
};

}  // namespace qm::data
