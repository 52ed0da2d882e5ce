#pragma once

#include <QString>
#include <functional>

#include "activity/activity_context.h"
#include "activity/stamps.h"
#include "data/edit_session.h"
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

// The edit of one registration on one workstation, as a record edit session of ACTIVITES: its
// save is one transaction over both databases (checks, writes, audit copy, posting).
class RegistrationEditor {
public:
    explicit RegistrationEditor(ActivityContext& ctx) : ctx_(ctx) {}

    // A new (or duplicated) registration begins now.
    void beginNew();
    // Takes the row lock of registration `enr` (asking to retry while another workstation holds
    // it); false when the user gave up or the row is gone.
    bool beginModify(qint64 enr);
    // Ends the edit without saving; the row lock is released.
    void cancel();

    bool isEditing() const { return edit_.isEditing(); }
    const data::RecordEditSession& session() const { return edit_; }
    qint64 enr() const { return edit_.enr(); }

    RegistrationSaveResult save(const RegistrationSaveRequest& request);

private:
    RegistrationSaveResult fail(const QString& message, const QString& title,
                                const QString& key = {});

    ActivityContext& ctx_;
    data::RecordEditSession edit_;
};

}  // namespace qm::activity
