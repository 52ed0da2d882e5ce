#include "data/lock_backend_postgres.h"

#include <QCryptographicHash>
#include <QtEndian>

#include "data/db_error.h"

namespace qm::data {

namespace {

// pg_locks shows a one-number key as its two halves, with objsubid 1.
const QString kKeyOfRow = QStringLiteral(
    "l.locktype = 'advisory' AND l.objsubid = 1 AND l.granted AND "
    "((l.classid::bigint << 32) | l.objid::bigint) = ?");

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
    try {
        const QString ownSession =
            QStringLiteral("SELECT 1 FROM pg_locks l WHERE l.pid = pg_backend_pid() AND %1")
                .arg(kKeyOfRow);
        if (conn_.scalar(ownSession, {k}).isValid()) {
            attempt.status = LockStatus::Held;
            attempt.holder = conn_.identity();
            return attempt;
        }
        if (conn_.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {k}).toBool()) {
            held_ = true;
            key_ = k;
            attempt.status = LockStatus::Acquired;
            return attempt;
        }
        attempt.status = LockStatus::Held;
        attempt.holder = holderOf(k);
    } catch (const DbError& e) {
        attempt.status = LockStatus::Failed;
        attempt.error = e.message();
    }
    return attempt;
}

void PostgresAdvisoryLock::release() {
    if (!held_)
        return;
    held_ = false;
    conn_.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {key_});
}

// The holder may have let go meanwhile: then nobody is named.
Identity PostgresAdvisoryLock::holderOf(qint64 key) {
    Query q = conn_.query(QStringLiteral("SELECT a.application_name FROM pg_locks l "
                                         "JOIN pg_stat_activity a ON a.pid = l.pid "
                                         "WHERE l.database = (SELECT oid FROM pg_database WHERE "
                                         "datname = current_database()) AND %1")
                              .arg(kKeyOfRow),
                          {key});
    if (!q.next())
        return {};
    return identityFromApplicationName(q.value(0).toString()).value_or(Identity{});
}

}  // namespace qm::data
