#pragma once

#include <QString>

#include "data/data_target.h"

namespace qm::data {

// Every running instance holds a shared lock on the instance lock file of the data folder; the
// work that needs the data files to itself (compaction, restore) takes the exclusive lock, which
// the system grants only while no other instance runs. Open-file-description locks: they vanish
// with the holder and two objects of one process exclude each other like two processes.
class InstanceLock {
public:
    // "<folder>/<base> Instances.lock".
    static QString pathFor(const DataTarget& target);

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the shared lock (creating the file); false with the cause.
    bool acquireShared(QString* error = nullptr);
    // The shared lock becomes exclusive when no other instance holds one; it stays shared
    // otherwise.
    bool tryExclusive();
    // Back to shared.
    void releaseExclusive();
    void release();

    bool isHeld() const { return fd_ >= 0; }
    bool isExclusive() const { return exclusive_; }
    QString path() const { return path_; }

private:
    bool setLock(short type);

    QString path_;
    int fd_ = -1;
    bool exclusive_ = false;
};

// Exclusive access for the length of a scope, back to shared at its end.
class ExclusiveAccess {
public:
    explicit ExclusiveAccess(InstanceLock& lock) : lock_(lock), held_(lock.tryExclusive()) {}
    ~ExclusiveAccess() {
        if (held_)
            lock_.releaseExclusive();
    }
    ExclusiveAccess(const ExclusiveAccess&) = delete;
    ExclusiveAccess& operator=(const ExclusiveAccess&) = delete;
    bool held() const { return held_; }

private:
    InstanceLock& lock_;
    bool held_;
};

}  // namespace qm::data
