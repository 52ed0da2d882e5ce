// The shared side-bar commands of an activity list.
#include "activity/activity_commands.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "activity/registry/activity_rules.h"
#include "core/services/navigator.h"
#include "core/services/user_settings.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {
namespace {

using ui::ItemType::CheckBox;
using ui::ItemType::Text;

class RecordingSheet : public ui::ActivitySheetBase {
public:
    void onMenuAction(const QString& command, bool) override { commands << command; }
    void onWord() override { commands << QStringLiteral("onWord"); }
    QStringList commands;
};

// A registration list in key order: town, amount and date, grouped by town when asked.
ui::GroupedList registrations(int rows, bool grouped) {
    ui::ListData d({ui::ListColumn::text("Ville"), ui::ListColumn::real("Montant"),
                    ui::ListColumn::date("Date")});
    for (int i = 0; i < rows; ++i) {
        const int r = d.appendRow(10 + i);
        d.setText(r, 0, QStringList({"Annecy", "Brest", "Caen", "Dijon"}).value(i));
        d.setReal(r, 1, 12.5 + i);
        d.setDate(r, 2, QDate(2024, 3, 5 + i));
    }
    ui::GroupedList list;
    list.setData(std::move(d));
    if (grouped)
        list.addLevel("Ville");
    list.regroup();
    return list;
}

struct ListWindow {
    RecordingSheet sheet;
    ui::GroupedList list = registrations(3, false);
    QList<ui::ColumnEntry> columns = {{"Ville", "ACTIVITE_lieu", u'A'},
                                      {"Montant", "TOTAL_total", u'N'},
                                      {"Date", "ACTIVITE_inscription", u'D'}};
    ui::Panel bars[6];
    ListRowHeights heights{240, 600, {}};
    core::MemoryUserSettings settings{"DUPONT"};
    core::FakeNavigator navigator;
    ui::ActivityListState state;
    QStringList calls;
    ActivityListForm form;

    ListWindow() {
        form.sheet = &sheet;
        form.list = &list;
        form.columns = &columns;
        for (int i = 0; i < 6; ++i) form.sideBars[size_t(i)] = &bars[i];
        form.rowHeights = &heights;
        form.userSettings = &settings;
        form.registryKey = "Billetterie";
        form.navigator = &navigator;
        form.layout = [this] { calls << "layout"; };
        form.printList = [this](bool filtered) {
            calls << (filtered ? "print filtered" : "print");
        };
        form.exportExcel = [this] { calls << "excel"; };
        form.unload = [this] { calls << "unload"; };
        form.previousFormId = [] { return 1000; };
        bars[1].add(CheckBox, "filtrer", "Filtrer");
    }
    ui::PanelItem& item(int bar, const QString& key, int type = CheckBox) {
        ui::PanelItem* i = bars[bar].item(key);
        return i ? *i : *bars[bar].add(type, key, key);
    }
    void click(int bar, const QString& key, bool checked = false) {
        ui::PanelItem& i = item(bar, key);
        i.setChecked(checked);
        HandleActivityCommand(form, bar, i, state);
    }
};

TEST(ActivityCommands, CommandsGoToTheFormOnlyForARecord) {
    ListWindow w;
    // Nothing selected, then a record selected.
    w.list.clearSelection();
    w.click(0, "Participants");
    w.click(0, "ID_Aperçu Décompte");
    w.list.setRowSelected(1, true);
    w.click(0, "Participants");
    w.click(0, "ID_AperçuFacture");
    for (const char* key : {"Traitement", "Planning", "Contrat", "Récapitulatif"})
        w.click(0, QString::fromUtf8(key));
    w.click(1, "Echéance Prêts");
    w.click(1, "Inconnu");
    w.click(2, "Word");
    w.click(2, "dot");
    w.click(3, "Excel");
    w.click(5, "Commande magnétique");
    w.click(4, "n+1");

    EXPECT_EQ(w.sheet.commands, QStringList({"ID_Participants", "ID_Aperçu", "ID_Traitement",
                                             "ID_Planning", "ID_Contrat", "ID_Echéance", "onWord",
                                             "ID_CommandeMagnétique", "ID_Actualiser"}));
    EXPECT_EQ(w.calls, QStringList({"excel"}));

    // A heading selected first is no record.
    ListWindow grouped;
    grouped.list = registrations(3, true);
    grouped.list.clearSelection();
    grouped.list.setRowSelected(0, true);
    grouped.click(0, "Participants");
    EXPECT_TRUE(grouped.sheet.commands.isEmpty());
}

TEST(ActivityCommands, CloseLeavesTheFormBusyAndGoesToThePreviousWindow) {
    ListWindow w;
    w.click(0, "ID_Unload");
    EXPECT_EQ(w.calls, QStringList({"unload"}));
    EXPECT_TRUE(w.state.bBusy);
    EXPECT_EQ(w.navigator.selectedItems(), std::vector<int>({1000}));
    // A busy form ignores every further click, its own rules included.
    onActivitySideBarClick(w.form, nullptr, 2, w.item(2, "Word"), w.state);
    EXPECT_TRUE(w.sheet.commands.isEmpty());
}

TEST(ActivityCommands, LineHeightActsOnTwoRowsOrMore) {
    ListWindow w;
    w.heights.heights = {300};
    w.click(0, "Interligne+");
    EXPECT_EQ(w.heights.heights, std::vector<int>({300}));

    w.heights.heights = {300, 500};
    struct Step {
        const char* key;
        std::vector<int> heights;
    };
    for (const Step& s : {Step{"Interligne+", {450, 600}}, Step{"Interligne+", {600, 600}},
                          Step{"Interligne-", {450, 450}}, Step{"Interligne-", {300, 300}},
                          Step{"Interligne-", {240, 240}}, Step{"Interligne+", {390, 390}},
                          Step{"Interligne", {240, 240}}}) {
        w.click(0, s.key);
        EXPECT_EQ(w.heights.heights, s.heights) << s.key;
    }
    // No maximum: no cap.
    w.heights.maximum = 0;
    w.heights.heights = {700, 700};
    w.click(0, "Interligne+");
    EXPECT_EQ(w.heights.heights, std::vector<int>({850, 850}));
}

TEST(ActivityCommands, ToolbarTicksShowTheirPanel) {
    ListWindow w;
    w.click(0, "dot", false);
    w.click(0, "xls", true);
    w.click(0, "exercice", false);
    EXPECT_EQ(w.bars[2].tag().toString(), "N");
    EXPECT_EQ(w.bars[3].tag().toString(), "");
    EXPECT_EQ(w.bars[4].tag().toString(), "N");
    w.click(0, "dot", true);
    EXPECT_EQ(w.bars[2].tag().toString(), "");
    EXPECT_EQ(w.calls.count("layout"), 4);
    EXPECT_TRUE(w.sheet.commands.isEmpty());
}

TEST(ActivityCommands, ColumnChoiceIsSavedAndRefreshesUnlessAskedNot) {
    ListWindow w;
    w.click(0, "Montant", true);
    w.click(0, "Date", false);
    w.click(0, "Pas une colonne", true);
    EXPECT_EQ(w.settings.value("Billetterie", "Montant"), "-1");
    EXPECT_EQ(w.settings.value("Billetterie", "Date"), "0");
    EXPECT_FALSE(w.settings.contains("Billetterie", "Pas une colonne"));
    EXPECT_EQ(w.sheet.commands, QStringList({"ID_Actualiser", "ID_Actualiser"}));

    ui::PanelItem* columns = w.bars[0].add(Text, "Colonnes", " Colonnes ");
    w.bars[0].addChild(columns, CheckBox, "ne_pas_actualiser", "Ne pas actualiser");
    w.sheet.commands.clear();
    w.bars[0].setChecked("ne_pas_actualiser", true);
    w.click(0, "Ville", true);
    EXPECT_EQ(w.settings.value("Billetterie", "Ville"), "-1");
    EXPECT_TRUE(w.sheet.commands.isEmpty());
    w.bars[0].setChecked("ne_pas_actualiser", false);
    w.click(0, "Ville", false);
    EXPECT_EQ(w.sheet.commands, QStringList({"ID_Actualiser"}));
}

TEST(ActivityCommands, FilterBySelectionSetsAndClears) {
    ListWindow w;
    struct Case {
        int column;
        int columnIndex;
        const char* value;
        const char* caption;
    };
    // Row 0 holds 12,5 and the 5th of March 2024.
    for (const Case& c :
         {Case{1, 1, "12.5", "Montant : 12,5"}, Case{2, 2, "03/05/2024", "Date : 05/03/2024"},
          Case{0, 0, "Annecy", "Ville : Annecy"}}) {
        w.list.setCurrentRow(0);
        w.list.setCurrentColumn(c.column);
        w.state.iFilterColumn = 7;
        w.click(1, "filtrer", true);
        EXPECT_TRUE(w.state.bFilter);
        EXPECT_EQ(w.state.iFilterColumn, c.columnIndex);
        EXPECT_EQ(w.state.sFilterValue, QString::fromUtf8(c.value));
        EXPECT_EQ(w.item(1, "filtrer").caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w.item(1, "filtrer").image(), "Filtrer2");

        // Again: cleared whatever the cell, the first selected record reselected.
        w.list.setCurrentRow(1);
        w.list.clearSelection();
        w.list.setRowSelected(2, true);
        w.click(1, "filtrer", false);
        EXPECT_FALSE(w.state.bFilter);
        EXPECT_EQ(w.state.sFilterValue, "");
        EXPECT_EQ(w.state.iFilterColumn, 0);
        EXPECT_EQ(w.state.lEnr, 12);
        EXPECT_EQ(w.item(1, "filtrer").caption(), "Filtrer");
        EXPECT_EQ(w.item(1, "filtrer").image(), "Filtrer");
        w.list.clearSelection();
    }
    EXPECT_EQ(w.sheet.commands.count("ID_Actualiser"), 6);

    // On a group heading: the tick comes off, no filter, no query.
    ListWindow grouped;
    grouped.list = registrations(3, true);
    grouped.list.setCurrentRow(0);
    grouped.click(1, "filtrer", true);
    EXPECT_FALSE(grouped.state.bFilter);
    EXPECT_FALSE(grouped.item(1, "filtrer").isChecked());
    EXPECT_TRUE(grouped.sheet.commands.isEmpty());
}

TEST(ActivityCommands, SelectAllMarksEveryRecordWithoutQuery) {
    ListWindow w;
    w.list = registrations(4, true);
    w.list.clearSelection();
    w.click(1, "SélectionnerTout");
    EXPECT_EQ(w.list.selectedKeys(), QList<qint64>({10, 11, 12, 13}));
    for (int row = 0; row < w.list.displayRowCount(); ++row) {
        if (w.list.rowKey(row) == 0) {
            EXPECT_FALSE(w.list.isRowSelected(row)) << row;
        }
    }
    EXPECT_TRUE(w.sheet.commands.isEmpty());
}

TEST(ActivityCommands, TheActivityRulesTakeTheirOwnItemsFirst) {
    class OwnItems : public ActivityRules {
    public:
        using ActivityRules::ActivityRules;
        bool onSideBarItem(int sideBar, ui::PanelItem& item, ui::ActivityListState&) override {
            seen << QStringLiteral("%1 %2").arg(sideBar).arg(item.key());
            return item.key() == QLatin1String("Spectacles");
        }
        QStringList seen;
    };
    OwnItems rules(*rules::findActivity("Abonnement"));
    ListWindow w;
    w.bars[0].add(CheckBox, "Spectacle", "Spectacle");
    onActivitySideBarClick(w.form, &rules, 0, w.item(0, "Spectacles"), w.state);
    onActivitySideBarClick(w.form, &rules, 2, w.item(2, "Word"), w.state);
    EXPECT_EQ(rules.seen, QStringList({"0 Spectacles", "2 Word"}));
    EXPECT_FALSE(w.bars[0].isChecked("Spectacle"));
    EXPECT_EQ(w.sheet.commands, QStringList({"onWord"}));

    // Without rules of its own, the shared command ticks the two columns and queries again.
    w.sheet.commands.clear();
    w.bars[0].add(CheckBox, "Prix", "Prix");
    w.click(0, "Spectacles", true);
    EXPECT_TRUE(w.bars[0].isChecked("Spectacle"));
    EXPECT_TRUE(w.bars[0].isChecked("Prix"));
    EXPECT_EQ(w.sheet.commands, QStringList({"ID_Actualiser"}));

    // Registered rules come by code; an unknown code is refused.
    registerActivityRules("abonnement", [](const rules::ActivityDescriptor& d) {
        return std::make_unique<OwnItems>(d);
    });
    EXPECT_NE(dynamic_cast<OwnItems*>(makeActivityRules("Abonnement").get()), nullptr);
    EXPECT_EQ(makeActivityRules("Voyages")->descriptor().code, "Voyages");
    EXPECT_EQ(makeActivityRules("Inconnu"), nullptr);
    EXPECT_THROW(registerActivityRules("Inconnu", {}), std::invalid_argument);
}

}  // namespace
}  // namespace qm::activity
