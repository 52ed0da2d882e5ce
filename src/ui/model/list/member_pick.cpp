#include "ui/model/list/member_pick.h"

#include "rules/activity_registry/activity_registry.h"

namespace qm::ui {

const QList<AskingSheet>& askingSheets() {
    static const QList<AskingSheet> sheets = [] {
        QList<AskingSheet> list;
        for (const rules::AskingPick& p : rules::askingPicks())
            list << AskingSheet{p.pick->label, p.sheet->form,    p.sheet->navigatorId,
                                p.pick->kind,  p.pick->dateItem, p.pick->options};
        return list;
    }();
    return sheets;
}

const AskingSheet* findAskingSheet(const QString& label) {
    for (const AskingSheet& s : askingSheets())
        if (s.label == label)
            return &s;
    return nullptr;
}

}  // namespace qm::ui
