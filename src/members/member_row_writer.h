#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "data/locks.h"

namespace qm::core {
class MessageService;
}
namespace qm::data {
class Connection;
}

namespace qm::members {

using MemberFields = QList<QPair<QString, QVariant>>;

// The one writer of the member row for what other modules stamp on it later: the mandate fields
// after a direct-debit run (`OD_rum_seqtp`), the counters and flags of activities. It writes
// under the member's row lock, so never into a member that a workstation has open for input,
// and counts the change in `Modifie_nombre`, so that an edit begun before it cannot save over it.
class MemberRowWriter {
public:
    MemberRowWriter(data::Connection& conn, core::MessageService& messages)
        : conn_(conn), messages_(messages) {}

    // Takes the row lock of the member of that number (asking under `title` whether to try again
    // while a workstation holds it). False when the user gave up or there is no such member.
    bool lock(const QString& memberNumber, const QString& title);
    // Writes the columns of the locked member, inside the caller's transaction when one runs.
    // Throws DbError for a column that is not the member's or that no module may write (the key,
    // the number, the row stamps) and for a value its column refuses.
    void write(const MemberFields& fields);
    // Releases the lock; also on destruction, once the caller has committed.
    void release() { data::releaseLock(lock_); }
    qint64 enr() const { return enr_; }

private:
    data::Connection& conn_;
    core::MessageService& messages_;
    data::Lock lock_;
    qint64 enr_ = 0;
};

// Lock, write in a transaction of its own, commit, release. False when the user gave up.
bool writeMemberFields(data::Connection& conn, core::MessageService& messages,
                       const QString& memberNumber, const MemberFields& fields,
                       const QString& title);

}  // namespace qm::members
