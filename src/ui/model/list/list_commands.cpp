#include "ui/model/list/list_commands.h"

namespace qm::ui {

ListCommands::ListCommands(GroupedList& list, ListHost* host) : list_(list), host_(host) {}

void ListCommands::doubleClick() {
    if (!pendingPick_.isEmpty()) {
        int key = kKeyEnter;
        keyCommand(key);
        return;
    }
    if (!host_ || host_->onListDoubleClick())
        return;
    if (readOnlyUser_)
        return;
    host_->onMenuAction(QStringLiteral("ID_Modifier"));
}

void ListCommands::keyDown(int& keyCode, bool shift) {
    if (keyCode == kKeyDelete && !shift) {
        // Refused to a read-only user here as on the double-click: the host must not be asked
        // to delete what the user may not change.
        if (host_ && !readOnlyUser_)
            host_->onMenuAction(QStringLiteral("ID_Supprimer"));
        return;
    }
    keyCommand(keyCode);
}

void ListCommands::keyCommand(int& keyCode) {
    if (keyCode != kKeyEnter || pendingPick_.isEmpty())
        return;
    const int row = list_.currentRow();
    const int data = list_.dataRow(row);
    // No record under the cursor: the pick waits for one.
    if (data < 0)
        return;

    // The pick ends here whatever comes of it, before the host runs (it may ask again).
    const QString label = pendingPick_;
    pendingPick_.clear();
    keyCode = 0;
    const AskingSheet* sheet = findAskingSheet(label);
    if (sheet && host_) {
        auto cell = [this, row](const QString& key) {
            const int c = list_.columnIndex(key);
            return c < 0 ? QString() : list_.cellText(row, c);
        };
        PickedRow picked;
        picked.memberNumber = cell(memberNumberCaption_);
        picked.firstNames = cell(QString::fromUtf16(u"Prénoms"));
        picked.name = cell(QStringLiteral("Nom"));
        picked.reference = cell(QString::fromUtf16(u"Référence"));
        host_->completePick(*sheet, picked);
    }
}

}  // namespace qm::ui
