#pragma once

#include <QString>
#include <functional>

#include "activity/activity_context.h"
#include "activity/stamps.h"
#include "data/locks.h"
#include "data/record.h"

namespace qm::activity {

// What a sheet hands the save of one registration: its panels and the hooks for what only the
// sheet knows. Hooks throw data::DbError (with a French text) to make the save fail.
struct RegistrationSaveRequest {
    SheetPanels sheet;
    SheetTraits traits;
    QString activityCode;  // ACTIVITE_table of a new registration
    QString tillCode;      // CAISSE_table of its till lines
    QString tillLabel;
    LogChildren logChildren;
    // Stores the registration panel (panel 0) into the row.
    std::function<void(data::Record& row)> storeRegistration;
    // Rewrites participants and details once the row has its Enr.
    std::function<void(qint64 enr)> writeChildren;
    // Posts the saved registration to the accounting, with the number issued or, when none was,
    // the number the row had.
    std::function<void(qint64 enr, const QString& piece)> post;
};

struct RegistrationSaveResult {
    bool saved = false;
    qint64 enr = 0;
    QString piece;    // the number issued by this save; empty when none
    QString message;  // why nothing was saved
    QString focusKey;
};

// The edit protocol of one registration on one workstation: the row lock from "ID_Modifier" to
// the save or the cancel, the save lock for a new row, and the save itself as one transaction
// over both databases (checks, writes, audit copy, posting). A save that fails writes nothing,
// tells the user why and leaves the edit going (row lock kept, save lock released).
class RegistrationEditor {
public:
    explicit RegistrationEditor(ActivityContext& ctx) : ctx_(ctx) {}
    ~RegistrationEditor();

    // A new (or duplicated) registration begins now.
    void beginNew(const QString& command = kNew);
    // Takes the row lock of registration `enr` (asking to retry while another workstation holds
    // it); false when the user gave up or the row is gone.
    bool beginModify(qint64 enr);
    // Ends the edit without saving; the row lock is released.
    void cancel();

    bool isEditing() const { return !edit_.command.isEmpty(); }
    const EditSession& session() const { return edit_; }
    qint64 enr() const { return enr_; }

    RegistrationSaveResult save(const RegistrationSaveRequest& request);

private:
    RegistrationSaveResult fail(const QString& message, const QString& title,
                                const QString& key = {});

    ActivityContext& ctx_;
    EditSession edit_;
    qint64 enr_ = 0;
    data::Lock rowLock_;
};

}  // namespace qm::activity
