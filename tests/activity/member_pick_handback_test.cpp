// A pick left pending on the members list, completed for the sheet that asked.
#include "activity/member_pick_handback.h"

#include <QHash>
#include <QSet>

#include "sheet_fixture.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/list/list_commands.h"
#include "ui/model/panel/item_types.h"

namespace qm::activity::test {
namespace {

// A sheet that asks for a member: the test sheet's panels, its navigator id and, for the
// media-loans sheet, its mode options and the members called by name.
struct AskingTestSheet : PickSheet {
    AskingTestSheet(const QString& form, int navigatorId) {
        base.setNavigatorId(navigatorId);
        base.setCaption(form);
        for (const char* key : {"ACTIVITE_date_debut", "Référence"})
            panels.registration.add(ui::ItemType::Text, QString::fromUtf8(key));
        modes.add(ui::ItemType::OptionButton, QString::fromUtf8("Prêt"), "Emprunt");
        modes.add(ui::ItemType::OptionButton, "Restitution", "Restitution");
    }
    ui::SheetBase& sheet() override { return base; }
    ui::Panel& recordPanel() override { return panels.registration; }
    ui::Panel* modePanel() override { return &modes; }
    void callMember(const QString& name, const QStringList& arguments) override {
        calls << name + QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    QString selectedKey() const {
        const ui::PanelItem* s = panels.registration.selectedItem();
        return s ? s->key() : QString();
    }

    ui::ActivitySheetBase base;
    TestSheet panels;
    ui::Panel modes;
    QStringList calls;
};

// The shell: which sheets are open, which ids the navigator holds, where the focus went.
struct TestShell : PickShell {
    PickSheet* openSheet(const QString& form) override { return sheets.value(form); }
    void selectNavigatorItem(int id) override {
        selected << id;
        if (navigatorIds.contains(id))
            current = id;
    }
    int selectedNavigatorId() const override { return current; }
    void focusNavigator() override { focus = QStringLiteral("navigator"); }
    void focusSheet(PickSheet& sheet) override {
        focus = QStringLiteral("sheet ") + sheet.sheet().caption();
    }

    QHash<QString, PickSheet*> sheets;
    QSet<int> navigatorIds;
    QList<int> selected;
    int current = 100;
    QString focus;
};

// The members list (or the media catalogue) with the window that hosts it.
struct MembersWindow : MemberListHost {
    MembersWindow(ActivityContext& ctx, PickShell& shell, const QString& member)
        : MemberListHost(ctx, shell), commands(list, this) {
        ui::ListData d({ui::ListColumn::text("Réf. Adhérent"), ui::ListColumn::text("Nom"),
                        ui::ListColumn::text("Prénoms"), ui::ListColumn::text("Référence")});
        const int r = d.appendRow(7);
        d.setText(r, 0, member);
        d.setText(r, 1, "DURAND");
        d.setText(r, 2, "Paul");
        d.setText(r, 3, "DVD-042");
        list.setData(std::move(d));
        list.regroup();
        list.setCurrentRow(0);
    }
    void onMenuAction(const QString&) override {}
    // Enter on the list with the sheet's label pending.
    int pick(const QString& label) {
        commands.setPendingPick(label);
        int key = ui::kKeyEnter;
        commands.keyCommand(key);
        return key;
    }

    ui::GroupedList list;
    ui::ListCommands commands;
};

class MemberPickTest : public ActivityTest {};
QM_ON_EVERY_ENGINE(MemberPickTest);

TEST_P(MemberPickTest, EachKindFillsTheAskingSheetAndBringsItBack) {
    db.conn().exec("UPDATE LICENCE SET BAFA_agemini = 9, BAFA_agemaxi = 12");
    db.conn().exec("UPDATE OD SET OD_flag = 2 WHERE OD_matricule = 'M001'");
    struct Case {
        const char* label;
        const char* form;
        int id;
        const char* member;
        bool back;
        const char* name;        // caption of ACTIVITE_od
        const char* firstNames;  // of the first household row; "" when none is filled
        const char* image;       // of ACTIVITE_matricule: the member's flag
    };
    const Case cases[] = {
        {"Ventes", "frmVentes", 1400, "M001", true, "Paul DURAND", "", "Stop"},
        {"Billetterie", "frmBilletterie", 1009, "M001", true, "", "", "Stop"},
        {"ACD", "frmACD", 1001, "M001", true, "", "", ""},
        {"VF", "frmVF", 1003, "M001", true, "DURAND Paul", "Paul", "Stop"},
        {"BAFA", "frmBAFA", 1029, "M001", true, "DURAND Paul", "Hugo", "Stop"},
        {"VF", "frmVF", 1003, "NOBODY", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AskingTestSheet sheet(QString::fromUtf8(c.form), c.id);
        sheet.panels.registration.setValue("ACTIVITE_date_debut", "01/06/2024");
        TestShell shell;
        shell.sheets.insert(QString::fromUtf8(c.form), &sheet);
        shell.navigatorIds = {c.id};
        MembersWindow members(*ctx, shell, QString::fromUtf8(c.member));

        EXPECT_EQ(members.pick(QString::fromUtf8(c.label)), 0);
        EXPECT_TRUE(members.commands.pendingPick().isEmpty());
        EXPECT_EQ(sheet.panels.registration.text("ACTIVITE_matricule"),
                  c.back ? QString::fromUtf8(c.member) : QString());
        const ui::PanelItem& number = sheet.panels.registration.require("ACTIVITE_matricule");
        EXPECT_EQ(number.image(), QString::fromUtf8(c.image));
        EXPECT_EQ(number.isSelected(), c.back);
        EXPECT_EQ(sheet.panels.registration.require("ACTIVITE_od").caption().isEmpty() &&
                      sheet.panels.registration.text("ACTIVITE_od").isEmpty(),
                  QString::fromUtf8(c.name).isEmpty());
        EXPECT_EQ(sheet.panels.registration.text("AD_prenoms1"), QString::fromUtf8(c.firstNames));
        EXPECT_EQ(shell.selected, c.back ? QList<int>{c.id} : QList<int>{});
        // The sheet shows its list tab: the focus stays on the navigator.
        EXPECT_EQ(shell.focus, c.back ? QStringLiteral("navigator") : QString());
    }
}

TEST_P(MemberPickTest, TheMediaSheetGetsItsReferenceOrTheMembersUnreturnedMedia) {
    struct Case {
        const char* label;
        const char* mode;  // the loan panel's option on, "" for none
        const char* call;
    };
    for (const Case& c : {Case{"Médiathèque2", "Prêt", "onMédiaPrêt(DVD-042)"},
                          Case{"Médiathèque2", "Restitution", "onMédiaRestitution(DVD-042)"},
                          Case{"Médiathèque2", "", ""},
                          Case{"Médiathèque", "", "onMédiaNonRestitué(M001,15/03/2024)"}}) {
        SCOPED_TRACE(std::string(c.label) + " " + c.mode);
        AskingTestSheet sheet(QString::fromUtf8("frmMédia"), 1033);
        sheet.panels.registration.setValue("ACTIVITE_inscription", "15/03/2024");
        if (*c.mode)
            sheet.modes.setChecked(QString::fromUtf8(c.mode), true);
        sheet.base.setMode(ui::SheetMode);
        TestShell shell;
        shell.sheets.insert(QString::fromUtf8("frmMédia"), &sheet);
        shell.navigatorIds = {1033};
        MembersWindow list(*ctx, shell, "M001");

        list.pick(QString::fromUtf8(c.label));
        EXPECT_EQ(sheet.calls, *c.call ? QStringList{QString::fromUtf8(c.call)} : QStringList{});
        EXPECT_EQ(sheet.selectedKey(), QString::fromUtf8("Référence"));
        EXPECT_EQ(shell.selected, QList<int>{1033});
        // The sheet shows its record tab and the navigator reached it: the focus goes in.
        EXPECT_EQ(shell.focus, QString::fromUtf8("sheet frmMédia"));
    }
}

TEST_P(MemberPickTest, APickEndsQuietlyWhenNothingCanTakeIt) {
    AskingTestSheet sheet("frmBilletterie", 1009);
    sheet.base.setMode(ui::SheetMode);
    TestShell shell;
    shell.sheets.insert("frmBilletterie", &sheet);
    MembersWindow list(*ctx, shell, "M001");

    // The navigator does not hold the sheet's id: the focus stays on the navigator.
    list.pick("Billetterie");
    EXPECT_EQ(shell.selected, QList<int>{1009});
    EXPECT_EQ(shell.focus, "navigator");

    // A label compared with its case, a sheet that is not open: the pick only ends.
    shell.selected.clear();
    for (const char* label : {"billetterie", "Voyages"}) {
        EXPECT_EQ(list.pick(QString::fromUtf8(label)), 0);
        EXPECT_TRUE(list.commands.pendingPick().isEmpty());
    }
    EXPECT_TRUE(shell.selected.isEmpty());
    // Without a pick pending, Enter stays with the list.
    int key = ui::kKeyEnter;
    list.commands.keyCommand(key);
    EXPECT_EQ(key, ui::kKeyEnter);
}

}  // namespace
}  // namespace qm::activity::test
