#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/lock_backend.h"

namespace qm::data {

// A lock the caller owns and keeps while it works: a row being edited, an accounting module, or
// the save of new rows (the write transaction). Destroying it releases it. A global lock holds a
// transaction on its connection and must not outlive it.
class Lock {
public:
    enum class Kind { None, Record, Module, Global };

    Lock();
    ~Lock();
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    Kind kind() const { return kind_; }
    bool isHeld() const { return kind_ != Kind::None; }
    // The save's transaction while a global lock is held, else nullptr. Commit it when the save
    // has worked; releaseLock() rolls back what was not committed.
    Transaction* transaction() const { return transaction_.get(); }

private:
    friend bool lockRecord(Connection&, core::MessageService&, Lock&, const QString&, qint64,
                           const QString&);
    friend bool acquireGlobalLock(Connection&, core::MessageService&, Lock&, const QString&);
    friend bool lockComptaModule(Connection&, core::MessageService&, Lock&, const QString&);
    friend void releaseLock(Lock&);

    Kind kind_ = Kind::None;
    std::unique_ptr<LockBackend> backend_;      // Record, Module
    std::unique_ptr<Transaction> transaction_;  // Global
};

// Key of a row's edit lock and of a module's lock; the same on every engine.
QString recordLockKey(const QString& table, qint64 enr);
QString moduleLockKey(const QString& moduleName);

// Takes the edit lock of row `enr` of `table` into `lock` (released first when it held one).
// When another workstation holds the row, asks through a 30-second OK/Cancel message under the
// caller's title, naming that workstation: OK tries again, Cancel or the end of the countdown
// gives up. True when the row is held, false when the user gave up.
bool lockRecord(Connection& connection, core::MessageService& messages, Lock& lock,
                const QString& table, qint64 enr, const QString& title);

// The lock under which new rows are saved: a write transaction begun at once, waiting at most the
// connection's busy timeout for another workstation's save, then asking whether to try again.
// True with lock.transaction() running, false when the user gave up.
bool acquireGlobalLock(Connection& connection, core::MessageService& messages, Lock& lock,
                       const QString& title = QStringLiteral("Quilmera - Enregistrement"));

// The lock of an accounting window that must run alone, named after its caption. When it cannot
// be taken, shows why (another workstation has the module, or the lock itself failed) and
// answers false: the window then closes.
bool lockComptaModule(Connection& connection, core::MessageService& messages, Lock& lock,
                      const QString& caption);

// Releases whatever `lock` holds; a global lock's uncommitted transaction is rolled back.
// Nothing held: does nothing.
void releaseLock(Lock& lock);

}  // namespace qm::data
