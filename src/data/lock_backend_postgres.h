#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "data/lock_backend.h"

namespace qm::data {

// The server's 64-bit advisory key of a lock key: a stable hash of its text, the same on every
// workstation. A collision would refuse a lock as if held, never grant one twice.
qint64 advisoryLockKey(const QString& key);

// A row edit or module lock on a server: a session advisory lock of the connection, dropped by the
// server with the session of a workstation that quits, dies or stops answering (TCP keepalives).
// The refused workstation learns the holder from pg_locks and the application name of the
// holder's session, under a second advisory lock (the key's guard) that the holder also takes to
// let go, so that the holder is still there to be named. Advisory locks nest within a session, so a
// key this session already holds through another object is refused like one held elsewhere. Must
// not outlive its connection.
class PostgresAdvisoryLock : public LockBackend {
public:
    explicit PostgresAdvisoryLock(Connection& connection) : conn_(connection) {}
    ~PostgresAdvisoryLock() override;
    PostgresAdvisoryLock(const PostgresAdvisoryLock&) = delete;
    PostgresAdvisoryLock& operator=(const PostgresAdvisoryLock&) = delete;

    LockAttempt tryAcquire(const QString& key) override;
    void release() override;
    bool isHeld() const override { return held_; }

private:
    std::optional<Identity> holderOf(qint64 key);
    bool tryLock(qint64 key);
    void unlock(qint64 key);
    void unlockQuietly(qint64 key);
    bool takeGuard(qint64 guard);

    Connection& conn_;
    bool held_ = false;
    qint64 key_ = 0;
    qint64 guard_ = 0;
};

}  // namespace qm::data
