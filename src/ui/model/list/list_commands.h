#pragma once

#include <QString>

#include "ui/model/list/grouped_list.h"
#include "ui/model/list/member_pick.h"

namespace qm::ui {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyDelete = 46;

// The window that hosts a list, as the list's mouse and keyboard commands reach it.
class ListHost {
public:
    virtual ~ListHost() = default;
    // "ID_Modifier" on a double-click, "ID_Supprimer" on the Delete key.
    virtual void onMenuAction(const QString& command) = 0;
    // A host's own use of the double-click (the media catalogue ticks its reminders there);
    // true when it took it.
    virtual bool onListDoubleClick() { return false; }
    // Completes a pick for the asking sheet with the cells of the chosen row: fills the sheet
    // as the sheet's kind says and brings it back.
    virtual void completePick(const AskingSheet& sheet, const PickedRow& row) = 0;
};

// Double-click, Delete and Enter on a list, and the pick another sheet left pending on it.
class ListCommands {
public:
    ListCommands(GroupedList& list, ListHost* host);

    void setReadOnlyUser(bool readOnly) { readOnlyUser_ = readOnly; }
    // The caption of the member-number column (the renameable `OD_matricule2`).
    void setMemberNumberCaption(const QString& caption) { memberNumberCaption_ = caption; }

    // Written by an asking sheet; a later request replaces an earlier one.
    void setPendingPick(const QString& label) { pendingPick_ = label; }
    const QString& pendingPick() const { return pendingPick_; }

    // With a pick pending it acts as Enter. Otherwise the host opens the row, unless the user
    // may only read.
    void doubleClick();
    // Delete without shift asks the host to delete the row, which a read-only user may not;
    // every other key goes to keyCommand.
    void keyDown(int& keyCode, bool shift);
    // Enter with a pick pending on a record row completes it and uses the key (keyCode 0); with
    // no record row current it does nothing and the pick stays pending. Other keys are left.
    void keyCommand(int& keyCode);

private:
    GroupedList& list_;
    ListHost* host_;
    bool readOnlyUser_ = false;
    QString memberNumberCaption_ = QString::fromUtf16(u"Réf. Adhérent");
    QString pendingPick_;
};

}  // namespace qm::ui
