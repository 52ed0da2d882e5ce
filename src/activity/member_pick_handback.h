#pragma once

#include <QString>
#include <QStringList>

#include "activity/activity_context.h"
#include "ui/model/list/list_commands.h"

namespace qm::ui {
class Panel;
class SheetBase;
}  // namespace qm::ui

namespace qm::activity {

struct ParticipantOptions;

// The age bounds and exclusions a pick takes from the settings row, written into `out`; the
// same for the pick's hand-back and for the sheet that loads the household itself.
void applyPickSettings(ActivityContext& ctx, const rules::PickParticipantOptions& pick,
                       ParticipantOptions& out);

// An open sheet as a pick reaches it.
class PickSheet {
public:
    virtual ~PickSheet() = default;
    // Its navigator id and the main tab it shows.
    virtual ui::SheetBase& sheet() = 0;
    // Its first record panel, which holds the member items.
    virtual ui::Panel& recordPanel() = 0;
    // The media-loans sheet: the panel of its mode options "Prêt" and "Restitution", and its
    // public members called by name ("onMédiaPrêt", "onMédiaRestitution", "onMédiaNonRestitué").
    virtual ui::Panel* modePanel() { return nullptr; }
    virtual void callMember(const QString& name, const QStringList& arguments) {
        (void)name;
        (void)arguments;
    }
};

// A sheet that takes the picked member into its own registration (the shared activity sheet):
// it loads the household and rebuilds its participant rows itself, so the hand-back writes
// nothing on its panel. The sheet's SheetBase implements it.
class MemberPickTarget {
public:
    virtual ~MemberPickTarget() = default;
    // Answers false when the number names no member; the sheet is then left as it was.
    virtual bool takePickedMember(const QString& member) = 0;
};

// The shell as a pick's return uses it.
class PickShell {
public:
    virtual ~PickShell() = default;
    // The open sheet of that form; null when it is not open.
    virtual PickSheet* openSheet(const QString& form) = 0;
    virtual void selectNavigatorItem(int navigatorId) = 0;
    // The id of the navigator's selected item.
    virtual int selectedNavigatorId() const = 0;
    virtual void focusNavigator() = 0;
    // Moves the focus into the sheet: its shown tab and the record panel of that tab.
    virtual void focusSheet(PickSheet& sheet) = 0;
};

// Hands the chosen member (or media) to the asking sheet as its kind says: the member number,
// the flag, the name, the household as participants, the member's unreturned media, or the media
// reference for a loan or a return; a sheet that is a MemberPickTarget takes the member itself,
// then shows the flag unless the kind is the bare number. Then brings the sheet back. Answers
// whether it came back: a member number that names no member leaves the members list shown, as does
// a sheet that is not open.
bool completeMemberPick(ActivityContext& ctx, PickShell& shell, const ui::AskingSheet& asking,
                        const ui::PickedRow& row);

// Brings the asking sheet back with the item `itemKey` (ACTIVITE_matricule when empty) selected:
// the navigator shows the sheet's item and takes the focus, which moves into the sheet when the
// navigator did reach the sheet and the sheet shows its record tab.
void ReturnToAskingSheet(PickShell& shell, PickSheet& sheet, const QString& itemKey = {});

// The window that hosts the members list (or the media catalogue): its picks are completed for
// real. The window still answers the list's commands.
class MemberListHost : public ui::ListHost {
public:
    MemberListHost(ActivityContext& ctx, PickShell& shell) : ctx_(ctx), shell_(shell) {}
    void completePick(const ui::AskingSheet& sheet, const ui::PickedRow& row) override {
        completeMemberPick(ctx_, shell_, sheet, row);
    }

private:
    ActivityContext& ctx_;
    PickShell& shell_;
};

}  // namespace qm::activity
