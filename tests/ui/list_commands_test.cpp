#include <gtest/gtest.h>

#include <QStringList>

#include "ui/model/list/list_commands.h"
#include "ui/model/list/list_hosts.h"

using namespace qm::ui;

namespace {

class RecordingHost : public ListHost {
public:
    void onMenuAction(const QString& command) override { actions << command; }
    bool onListDoubleClick() override { return takesDoubleClick; }
    void completePick(const AskingSheet& sheet, const PickedRow& row) override {
        picks << QStringLiteral("%1 %2 %3 %4|%5")
                     .arg(sheet.form)
                     .arg(sheet.navigatorId)
                     .arg(row.memberNumber, row.firstNames, row.name);
    }

    QStringList actions;
    QStringList picks;
    bool takesDoubleClick = false;
};

// The members list: the member-number column is keyed by its caption.
GroupedList membersList(int rows) {
    ListData d(
        {ListColumn::text("Réf. Adhérent"), ListColumn::text("Nom"), ListColumn::text("Prénoms")});
    for (int i = 0; i < rows; ++i) {
        const int r = d.appendRow(100 + i);
        d.setText(r, 0, QStringLiteral("M%1").arg(i + 1));
        d.setText(r, 1, "Martin");
        d.setText(r, 2, "Léa");
    }
    GroupedList list;
    list.setData(std::move(d));
    return list;
}

}  // namespace

TEST(ListCommands, DoubleClickAndDeleteGoToTheHostUnlessTheUserOnlyReads) {
    GroupedList list = membersList(2);
    RecordingHost host;
    ListCommands commands(list, &host);

    int key = kKeyDelete;
    commands.keyDown(key, false);
    commands.doubleClick();
    key = kKeyDelete;
    commands.keyDown(key, true);  // shifted Delete is no command
    EXPECT_EQ(host.actions, QStringList({"ID_Supprimer", "ID_Modifier"}));

    host.actions.clear();
    commands.setReadOnlyUser(true);
    key = kKeyDelete;
    commands.keyDown(key, false);
    commands.doubleClick();
    EXPECT_TRUE(host.actions.isEmpty()) << "a read-only user neither opens nor deletes";

    commands.setReadOnlyUser(false);
    host.takesDoubleClick = true;
    commands.doubleClick();
    EXPECT_TRUE(host.actions.isEmpty()) << "the host's own double-click replaces the opening";
}

TEST(ListCommands, EnterCompletesAPendingPickOnce) {
    GroupedList list = membersList(3);
    RecordingHost host;
    ListCommands commands(list, &host);

    int key = kKeyEnter;
    commands.keyCommand(key);
    EXPECT_EQ(key, kKeyEnter) << "no pick pending: the key stays with the grid";

    commands.setPendingPick("Billetterie");
    commands.setPendingPick("Conciergerie");  // the later request wins
    list.setCurrentRow(1);
    commands.keyCommand(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(host.picks, QStringList({"frmConciergerie 1052 M2 Léa|Martin"}));
    EXPECT_EQ(commands.pendingPick(), "");

    key = kKeyEnter;
    commands.keyCommand(key);
    EXPECT_EQ(host.picks.size(), 1) << "a second Enter does nothing";

    // A double-click acts as Enter while a pick is pending, and opens nothing.
    commands.setPendingPick("Cinéma2");
    commands.doubleClick();
    EXPECT_EQ(host.picks.last(), "frmCinéma2 1002 M2 Léa|Martin");
    EXPECT_TRUE(host.actions.isEmpty());
}

TEST(ListCommands, PickEndsQuietlyOnAnUnknownLabelAndWaitsOnAnEmptyList) {
    GroupedList list = membersList(1);
    RecordingHost host;
    ListCommands commands(list, &host);

    commands.setPendingPick("billetterie");  // labels compare with case
    int key = kKeyEnter;
    commands.keyCommand(key);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(host.picks.isEmpty());
    EXPECT_EQ(commands.pendingPick(), "");

    GroupedList empty = membersList(0);
    ListCommands onEmpty(empty, &host);
    onEmpty.setPendingPick("VF");
    key = kKeyEnter;
    onEmpty.keyCommand(key);
    EXPECT_EQ(key, kKeyEnter);
    EXPECT_EQ(onEmpty.pendingPick(), "VF") << "no record to pick: the pick stays pending";
    EXPECT_TRUE(host.picks.isEmpty());

    // On the totals line there is no record either.
    commands.setPendingPick("VF");
    list.setCurrentRow(1);
    key = kKeyEnter;
    commands.keyCommand(key);
    EXPECT_EQ(commands.pendingPick(), "VF");
}

TEST(ListCommands, AskingSheetsAndHostTraits) {
    const AskingSheet* ls = findAskingSheet("LS");
    ASSERT_NE(ls, nullptr);
    EXPECT_EQ(ls->kind, PickKind::Participants);
    EXPECT_EQ(ls->options.yearItem, "LS_ir");
    EXPECT_EQ(findAskingSheet("Médiathèque2")->kind, PickKind::MediaReference);
    EXPECT_EQ(findAskingSheet("Cinéma")->navigatorId, findAskingSheet("Cinéma2")->navigatorId);
    EXPECT_EQ(findAskingSheet("billetterie"), nullptr);
    EXPECT_EQ(askingSheets().size(), 37);

    struct Case {
        const char* host;
        bool sideBar;
        bool sort;
        bool popup = false;
        bool keyAndCount = false;
    };
    for (const Case& c :
         {Case{"frmCaisse", false, true}, Case{"frmHistorique", true, false, false, true},
          Case{"frmOD", true, true}, Case{"frmInconnu", false, false},
          Case{"frmANCV", true, false, true}, Case{"frmACD", true, true, true},
          Case{"frmPiscine", true, true}, Case{"frmSE", true, false},
          Case{"frmCinéma2", true, true}, Case{"frmPiscineSaisons", false, false},
          Case{"frmRequêtesAD", true, true, false, true}}) {
        const ListHostTraits t = listHostTraits(QString::fromUtf8(c.host));
        EXPECT_EQ(t.sideBarRules, c.sideBar) << c.host;
        EXPECT_EQ(t.sortCallback, c.sort) << c.host;
        EXPECT_EQ(t.popupMenu, c.popup) << c.host;
        EXPECT_EQ(t.showsKeyAndCount, c.keyAndCount) << c.host;
        EXPECT_EQ(t.sideBarForm, c.sideBar ? QString::fromUtf8(c.host) : QString()) << c.host;
        EXPECT_FALSE(t.noCountLine) << c.host;
    }
    EXPECT_TRUE(listHostTraits(QString::fromUtf8("frmMédiaUsb")).noCountLine);
    const ListHostTraits concierge = listHostTraits(QString::fromUtf8("frmConciergerieArticles"));
    EXPECT_EQ(concierge.sideBarForm, "frmConciergerie");
    EXPECT_EQ(concierge.sideBarIndex, 3);
    EXPECT_FALSE(concierge.sortCallback);
    const ListHostTraits articles = listHostTraits("frmVentesArticles");
    EXPECT_EQ(articles.sideBarForm, "frmVentes");
    EXPECT_EQ(articles.sortMember, "onfvColSort");
}
