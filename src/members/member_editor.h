#pragma once

#include <QString>

#include "data/edit_session.h"
#include "members/member_record.h"

namespace qm::core {
class Clock;
class MessageService;
}  // namespace qm::core
namespace qm::data {
class Connection;
}

namespace qm::members {

// The edit of one member through the shared record edit session: the member's row lock from
// "ID_Modifier" to the save or the cancel, and the save of the member row, its stamps, its
// spouse, children and incomes as one transaction. A failed save writes nothing, says why, and
// leaves the edit and the document as they were, so that the user can correct and save again.
class MemberEditor {
public:
    MemberEditor(data::Connection& conn, core::MessageService& messages, const core::Clock& clock)
        : conn_(conn), messages_(messages), clock_(clock) {}

    void beginNew();
    // Takes the member's row lock (asking under a title naming the member while another
    // workstation holds it); false when the user gave up or the row is gone.
    bool beginModify(qint64 enr, const QString& title);
    void cancel() { session_.end(); }
    bool isEditing() const { return session_.isEditing(); }
    bool isModification() const { return session_.isModification(); }
    const data::RecordEditSession& session() const { return session_; }

    // Saves the document, the spouse and children also into `laterYear` when it is not empty.
    // On success the document holds the rows as stored (keys, stamps) and the edit has ended.
    data::RecordEditSession::SaveOutcome save(MemberRecord& doc, const QString& laterYear,
                                              const QString& title = QStringLiteral("Adhérents"));

private:
    data::Connection& conn_;
    core::MessageService& messages_;
    const core::Clock& clock_;
    data::RecordEditSession session_;
};

}  // namespace qm::members
