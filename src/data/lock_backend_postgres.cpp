#include "data/lock_backend_postgres.h"

#include <QCryptographicHash>
#include <QThread>
#include <QtEndian>

#include "data/db_error.h"

namespace qm::data {

namespace {

// pg_locks shows a one-number key as its two halves, with objsubid 1.
const QString kKeyOfRow = QStringLiteral(
    "l.locktype = 'advisory' AND l.objsubid = 1 AND l.granted AND "
    "((l.classid::bigint << 32) | l.objid::bigint) = ?");

// The guard of a key: held by whoever lets go of the key and by a refused session while it looks
// up the holder, so that the holder it finds is the one that refused it. Held for a statement or
// two: polled, at most this long.
constexpr int kGuardPolls = 4000;  // …of 0.5 ms: two seconds
constexpr unsigned long kGuardPollUs = 500;

qint64 guardKey(const QString& key) {
    return advisoryLockKey(QStringLiteral("garde:") + key);
}

}  // namespace

qint64 advisoryLockKey(const QString& key) {
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(digest.constData());
}

PostgresAdvisoryLock::~PostgresAdvisoryLock() {
    try {
        release();
    } catch (...) {
        // The server drops the lock with the session anyway.
    }
}

LockAttempt PostgresAdvisoryLock::tryAcquire(const QString& key) {
    release();
    LockAttempt attempt;
    const qint64 k = advisoryLockKey(key);
    const qint64 g = guardKey(key);
    bool guarded = false;
    try {
        const QString ownSession =
            QStringLiteral("SELECT 1 FROM pg_locks l WHERE l.pid = pg_backend_pid() AND %1")
                .arg(kKeyOfRow);
        if (conn_.scalar(ownSession, {k}).isValid()) {
            attempt.status = LockStatus::Held;
            attempt.holder = conn_.identity();
            return attempt;
        }
        if (!tryLock(k)) {
            // Refused: asked again under the guard, the holder cannot let go before it is named.
            guarded = takeGuard(g);
            if (!tryLock(k)) {
                attempt.status = LockStatus::Held;
                attempt.holder = holderOf(k).value_or(Identity{});
            }
        }
        if (attempt.status != LockStatus::Held) {
            held_ = true;
            key_ = k;
            guard_ = g;
            attempt.status = LockStatus::Acquired;
        }
        if (guarded)
            unlock(g);
    } catch (const DbError& e) {
        if (guarded)
            unlockQuietly(g);
        attempt.status = LockStatus::Failed;
        attempt.error = e.message();
    }
    return attempt;
}

void PostgresAdvisoryLock::release() {
    if (!held_)
        return;
    held_ = false;
    // Without the guard in time the key goes all the same: a name missing once is better than a
    // row that stays locked.
    const bool guarded = takeGuard(guard_);
    try {
        unlock(key_);
    } catch (...) {
        if (guarded)
            unlockQuietly(guard_);
        throw;
    }
    if (guarded)
        unlock(guard_);
}

bool PostgresAdvisoryLock::tryLock(qint64 key) {
    return conn_.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {key}).toBool();
}

void PostgresAdvisoryLock::unlock(qint64 key) {
    conn_.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {key});
}

void PostgresAdvisoryLock::unlockQuietly(qint64 key) {
    try {
        unlock(key);
    } catch (const DbError&) {
        // The server drops it with the session.
    }
}

bool PostgresAdvisoryLock::takeGuard(qint64 guard) {
    for (int i = 0; i < kGuardPolls; ++i) {
        if (tryLock(guard))
            return true;
        QThread::usleep(kGuardPollUs);
    }
    return false;
}

// nullopt when nobody holds the key any more; an empty identity for a session not of ours.
std::optional<Identity> PostgresAdvisoryLock::holderOf(qint64 key) {
    Query q = conn_.query(QStringLiteral("SELECT a.application_name FROM pg_locks l "
                                         "JOIN pg_stat_activity a ON a.pid = l.pid "
                                         "WHERE l.database = (SELECT oid FROM pg_database WHERE "
                                         "datname = current_database()) AND %1")
                              .arg(kKeyOfRow),
                          {key});
    if (!q.next())
        return std::nullopt;
    return identityFromApplicationName(q.value(0).toString()).value_or(Identity{});
}

}  // namespace qm::data
