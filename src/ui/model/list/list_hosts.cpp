#include "ui/model/list/list_hosts.h"

#include "rules/activity_registry/activity_registry.h"

namespace qm::ui {

namespace {

// The hosts that are no activity sheet. The activities' sheets all read their own side bar and
// say in the registry whether they take the sort callback and show a pop-up menu.
struct OtherHost {
    const char16_t* form;
    bool sideBar;
    bool sortCallback;
    bool showsKeyAndCount = false;
    // The second lists of the sales and concierge windows read their main form's bar 3, and the
    // sales articles list calls the sales form's own sort member.
    const char16_t* mainForm = nullptr;
    const char* sortMember = "onfaColSort";
    bool noCountLine = false;  // the robot editor
};

const OtherHost kOtherHosts[] = {
    {u"frmOD", true, true},
    {u"frmRequêtesAD", true, true, true},
    {u"frmHistorique", true, false, true},
    {u"frmRestaurantPointage", true, true},
    {u"frmVentesArticles", true, true, false, u"frmVentes", "onfvColSort"},
    {u"frmStatistiques", true, false, true},
    {u"frmMédiathèque", true, true},
    {u"frmConciergerieArticles", true, false, false, u"frmConciergerie"},
    {u"frmPrélèvements2", true, false},
    {u"frmVirements2", true, false},
    {u"frmCaisse", false, true},
    {u"frmEtatdeStocks", false, true, true},
    {u"frmMédiaUsb", false, false, false, nullptr, "", true},
};

}  // namespace

ListHostTraits listHostTraits(const QString& formName) {
    ListHostTraits t;
    t.sideBarForm = t.sortForm = formName;
    t.sortMember = QStringLiteral("onfaColSort");
    if (const rules::ActivityDescriptor* a = rules::findActivityByForm(formName)) {
        if (const rules::ActivitySheet* sheet = a->sheet(formName)) {
            t.sideBarRules = true;
            t.sortCallback = sheet->sortCallback;
            t.popupMenu = sheet->popupMenu;
        }
    }
    for (const OtherHost& h : kOtherHosts) {
        if (formName != QString::fromUtf16(h.form))
            continue;
        t.sideBarRules = h.sideBar;
        t.sortCallback = h.sortCallback;
        t.showsKeyAndCount = h.showsKeyAndCount;
        t.noCountLine = h.noCountLine;
        if (h.mainForm) {
            t.sideBarForm = QString::fromUtf16(h.mainForm);
            t.sideBarIndex = 3;
            if (h.sortCallback) {
                t.sortForm = t.sideBarForm;
                t.sortMember = QString::fromUtf8(h.sortMember);
            }
        }
    }
    if (!t.sideBarRules)
        t.sideBarForm.clear();
    if (!t.sortCallback) {
        t.sortForm.clear();
        t.sortMember.clear();
    }
    return t;
}

}  // namespace qm::ui
