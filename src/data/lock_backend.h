#pragma once

#include <QString>
#include <memory>

#include "data/connection.h"

namespace qm::data {

enum class LockStatus { Acquired, Held, Failed };

struct LockAttempt {
    LockStatus status = LockStatus::Failed;
    Identity holder;  // Held: who holds the lock, as far as it is known (may be empty)
    QString error;    // Failed: what went wrong, the system's own text included
};

// One lock of one live holder, on whatever the engine offers. A backend holds at most one key at
// a time; it never waits, and a holder that dies loses its lock with it. Each backend object is a
// holder of its own: two backends of the same process exclude each other like two workstations.
class LockBackend {
public:
    virtual ~LockBackend() = default;
    virtual LockAttempt tryAcquire(const QString& key) = 0;
    virtual void release() = 0;  // no-op when nothing is held
    virtual bool isHeld() const = 0;
};

// The backend for the connection's engine. SQLite: byte ranges of the lock file beside the
// database. PostgreSQL: session advisory locks, which also refuse a key their own session
// already holds, since advisory locks nest.
std::unique_ptr<LockBackend> createLockBackend(Connection& connection);

}  // namespace qm::data
