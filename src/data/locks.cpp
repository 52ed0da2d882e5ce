#include "data/locks.h"

#include "data/db_error.h"
#include "data/lock_backend_postgres.h"
#include "data/lock_file.h"

namespace qm::data {

namespace {

using core::MsgAnswer;
using core::MsgKind;

constexpr int kAskSeconds = 30;
// An error without a text says nothing to the user: tried again at once, but only this often.
constexpr int kSilentRetries = 3;

QString recordHeldText(const Identity& holder) {
    QString text =
        QStringLiteral("Cet enregistrement est en cours de modification sur un autre poste.");
    QStringList who;
    if (!holder.user.isEmpty())
        who << QStringLiteral("Utilisateur : %1").arg(holder.user);
    if (!holder.workstation.isEmpty())
        who << QStringLiteral("Poste : %1").arg(holder.workstation);
    if (!who.isEmpty())
        text += QStringLiteral("\n\n") + who.join(QLatin1Char('\n'));
    return text;
}

bool askRetry(core::MessageService& messages, const QString& text, const QString& title) {
    return messages.timedMsgBox(text, MsgKind::OkCancel, MsgAnswer::Cancel, title, kAskSeconds) ==
           MsgAnswer::Ok;
}

}  // namespace

std::unique_ptr<LockBackend> createLockBackend(Connection& connection) {
    if (connection.engine() == Engine::PostgreSQL)
        return std::make_unique<PostgresAdvisoryLock>(connection);
    return std::make_unique<FileRangeLock>(connection.target().lockPath(), connection.identity());
}

Lock::Lock() = default;

Lock::~Lock() {
    try {
        releaseLock(*this);
    } catch (...) {
        // Nothing to tell from a destructor; the engine drops what is left with the connection.
    }
}

Lock::Lock(Lock&& other) noexcept
    : kind_(other.kind_),
      backend_(std::move(other.backend_)),
      transaction_(std::move(other.transaction_)) {
    other.kind_ = Kind::None;
}

Lock& Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        try {
            releaseLock(*this);
        } catch (...) {
        }
        kind_ = other.kind_;
        backend_ = std::move(other.backend_);
        transaction_ = std::move(other.transaction_);
        other.kind_ = Kind::None;
    }
    return *this;
}

QString recordLockKey(const QString& table, qint64 enr) {
    return table + QLatin1Char('#') + QString::number(enr);
}

QString moduleLockKey(const QString& moduleName) {
    return QStringLiteral("module:") + moduleName;
}

bool lockRecord(Connection& connection, core::MessageService& messages, Lock& lock,
                const QString& table, qint64 enr, const QString& title) {
    releaseLock(lock);
    std::unique_ptr<LockBackend> backend = createLockBackend(connection);
    const QString key = recordLockKey(table, enr);
    int silent = 0;
    for (;;) {
        const LockAttempt attempt = backend->tryAcquire(key);
        if (attempt.status == LockStatus::Acquired) {
            lock.kind_ = Lock::Kind::Record;
            lock.backend_ = std::move(backend);
            return true;
        }
        QString text =
            attempt.status == LockStatus::Held ? recordHeldText(attempt.holder) : attempt.error;
        if (text.isEmpty()) {
            if (++silent <= kSilentRetries)
                continue;
            text = QStringLiteral("L'enregistrement ne peut pas être verrouillé.");
        }
        silent = 0;
        if (!askRetry(messages, text, title))
            return false;
    }
}

bool acquireGlobalLock(Connection& connection, core::MessageService& messages, Lock& lock,
                       const QString& title) {
    releaseLock(lock);
    // Inside a transaction a "write transaction" is only a savepoint and reserves nothing.
    if (connection.transactionDepth() > 0)
        throw DbError(QStringLiteral(
            "L'enregistrement ne peut pas commencer : une transaction est déjà en cours."));
    int silent = 0;
    for (;;) {
        try {
            lock.transaction_ = std::make_unique<Transaction>(connection.writeTransaction());
            lock.kind_ = Lock::Kind::Global;
            return true;
        } catch (const DbError& e) {
            QString text = e.message();
            if (text.isEmpty()) {
                if (++silent <= kSilentRetries)
                    continue;
                text = QStringLiteral("La base de données n'a pas pu être réservée.");
            }
            silent = 0;
            text += QStringLiteral(
                "\n\nCliquez sur Ok pour réessayer ou sur Annuler pour abandonner "
                "l'enregistrement.");
            if (!askRetry(messages, text, title))
                return false;
        }
    }
}

bool lockComptaModule(Connection& connection, core::MessageService& messages, Lock& lock,
                      const QString& caption) {
    releaseLock(lock);
    std::unique_ptr<LockBackend> backend = createLockBackend(connection);
    const LockAttempt attempt = backend->tryAcquire(moduleLockKey(caption));
    if (attempt.status == LockStatus::Acquired) {
        lock.kind_ = Lock::Kind::Module;
        lock.backend_ = std::move(backend);
        return true;
    }
    const QString text = attempt.status == LockStatus::Held
                             ? QStringLiteral("Le module '") + caption +
                                   QStringLiteral("' est déjà utilisé par un autre poste !")
                             : QStringLiteral("Le module '") + caption +
                                   QStringLiteral("' ne peut pas être réservé :\n\n") +
                                   attempt.error;
    messages.timedMsgBox(text, MsgKind::Ok, MsgAnswer::Ok,
                         QStringLiteral("Quilmera - Contrôle de saisie"), 0);
    return false;
}

void releaseLock(Lock& lock) {
    const Lock::Kind kind = lock.kind_;
    lock.kind_ = Lock::Kind::None;
    std::unique_ptr<LockBackend> backend = std::move(lock.backend_);
    std::unique_ptr<Transaction> transaction = std::move(lock.transaction_);
    if (kind == Lock::Kind::None)
        return;
    if (backend)
        backend->release();
    if (transaction && transaction->isActive())
        transaction->rollback();
}

}  // namespace qm::data
