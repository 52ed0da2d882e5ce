// The members register on screen: the list, its search and bars, the member sheet typed into and
// saved, the pick handed back to an asking sheet, the sections and the quit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "activity/member_pick_handback.h"
#include "app/demo/demo_data.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "members/windows/members_form.h"
#include "rules/db_rows.h"
#include "support/screenshots.h"
#include "support/test_database.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/list_table_model.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using namespace qm::members;
using core::MsgAnswer;

namespace {

using qm::test::screenshotPath;

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A sheet that asks for a member: its record panel holds the member item.
struct AskingSheet : activity::PickSheet {
    AskingSheet(const QString& form, int id) {
        base.setCaption(form);
        base.setNavigatorId(id);
        panel.add(ui::ItemType::Text, "ACTIVITE_matricule");
    }
    ui::SheetBase& sheet() override { return base; }
    ui::Panel& recordPanel() override { return panel; }
    ui::ActivitySheetBase base;
    ui::Panel panel;
};

struct Shell : activity::PickShell {
    activity::PickSheet* openSheet(const QString& form) override { return sheets.value(form); }
    void selectNavigatorItem(int id) override { selected << id; }
    int selectedNavigatorId() const override { return selected.isEmpty() ? 100 : selected.last(); }
    void focusNavigator() override {}
    void focusSheet(activity::PickSheet&) override {}
    QHash<QString, activity::PickSheet*> sheets;
    QList<int> selected;
};

// The register hosted as the shell hosts it, with its command band and status bar.
class Hosted {
public:
    Hosted(data::Connection& conn, core::FakeServices& services) {
        MemberWindowEnvironment env;
        env.conn = &conn;
        env.services = services.services();
        env.band = &band;
        env.statusBar = &status;
        env.quitInProgress = &quitting;
        env.pickShell = &shell;
        env.setMemberViews = [this](const QStringList& v) { views = v; };
        env.askPassword = [this](const QString& password) {
            asked << password;
            return passwordRight;
        };
        env.quitContinues = [this] { ++quitGoesOn; };
        form = std::make_unique<MembersForm>(env);
        form->resize(1280, 860);
        form->show();
        QApplication::setActiveWindow(form.get());
        // As the main window does when it shows the register.
        form->sheet().onMenuRefresh();
        settle();
    }

    QLineEdit* editor() const {
        return qobject_cast<QLineEdit*>(form->sheetView()->activeEditor());
    }
    // Puts the caret into an item of the sheet, as a click on its field does.
    void edit(const char* key) {
        ASSERT_TRUE(form->sheetView()->editItem(&form->sheetPanel().require(key))) << key;
        ASSERT_NE(editor(), nullptr) << key;
    }
    int rows() const { return form->list()->list().recordCount(); }
    QString cell(int row, const QString& column) const {
        const ui::GroupedList& list = form->list()->list();
        return list.cellText(row, list.columnIndex(column));
    }
    int tab() const { return form->frame()->mainTabs()->currentIndex(); }

    ui::CommandBand band;
    ui::StatusBarModel status;
    bool quitting = false;
    int quitGoesOn = 0;
    bool passwordRight = true;
    QStringList asked, views;
    Shell shell;
    std::unique_ptr<MembersForm> form;
};

// The demo folder at the services' date.
class MembersWindowDemo : public ::testing::Test {
protected:
    void SetUp() override {
        folder = QDir(dir.path()).filePath("demo");
        const app::demo::DemoResult made = app::demo::buildDemoData(folder, services.clock.today());
        ASSERT_TRUE(made.ok) << qPrintable(made.message);
        conn = data::Connection::open(data::DataTarget::from(folder));
    }
    QTemporaryDir dir;
    QString folder;
    core::FakeServices services;
    std::unique_ptr<data::Connection> conn;
};

TEST_F(MembersWindowDemo, SearchOpenTypeSaveAndHandBack) {
    Hosted h(*conn, services);
    EXPECT_EQ(h.status.openModules(), 1);
    EXPECT_EQ(h.rows(), 8);
    EXPECT_EQ(h.views, QStringList({"Liste", "Historique", QString::fromUtf8("Règlements")}));
    ASSERT_TRUE(h.form->grab().save(screenshotPath("members_list.png")));

    // The search follows each key typed in the name column; "%" finds nothing.
    h.form->searchField()->setFocus();
    QTest::keyClicks(h.form->searchField(), "mar");
    settle();
    ASSERT_EQ(h.rows(), 1);
    EXPECT_EQ(h.cell(0, "Nom"), "MARTIN");
    QTest::keyClick(h.form->searchField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(h.form->searchField(), "%");
    settle();
    EXPECT_EQ(h.rows(), 0);
    QTest::keyClick(h.form->searchField(), Qt::Key_Backspace);
    QTest::keyClicks(h.form->searchField(), "MAR");
    settle();
    ASSERT_EQ(h.rows(), 1);

    // Opened for modification: the household of the reference year, the member's header.
    const qint64 childBefore =
        conn->scalar("SELECT MIN(Enr) FROM ENFANTS WHERE ENFANT_matricule = '0001'").toLongLong();
    h.form->sheet().onMenuAction("ID_Modifier");
    settle();
    ASSERT_EQ(h.tab(), 1);
    ui::Panel& sheet = h.form->sheetPanel();
    EXPECT_EQ(sheet.require("ID").caption(), " Monsieur Julien MARTIN - 0001");
    EXPECT_TRUE(sheet.isChecked("ConjointOuiNon"));
    EXPECT_EQ(sheet.text("CONJOINT_prenoms"), "Sophie");
    EXPECT_EQ(sheet.text("NombreEnfants"), "2");
    EXPECT_EQ(h.views, QStringList({"Liste"}));
    EXPECT_FALSE(h.band.isOffered("ID_Enregistrer"));

    // Sections opened from the band; a town typed in lower case, a birth date as digits.
    h.form->sectionBand().userClick(&h.form->sectionBand().require(QString::fromUtf8("Résidence")));
    h.form->sectionBand().userClick(&h.form->sectionBand().require("Enfants"));
    settle();
    EXPECT_TRUE(sheet.require("ENFANT2").isVisible());
    EXPECT_FALSE(sheet.require("ENFANT3").isVisible());
    h.edit("OD_residence_commune");
    QTest::keyClick(h.editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(h.editor(), "blagnac");
    EXPECT_TRUE(h.band.isOffered("ID_Enregistrer")) << "modified from the first key";
    QTest::keyClick(h.editor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(sheet.text("OD_residence_commune"), "BLAGNAC");
    ASSERT_TRUE(h.form->grab().save(screenshotPath("members_sheet.png")));

    h.form->sheet().onMenuAction("ID_Enregistrer");
    settle();
    ASSERT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(h.tab(), 0);
    EXPECT_FALSE(h.form->inEdit());
    EXPECT_EQ(
        conn->scalar("SELECT OD_residence_commune FROM OD WHERE OD_matricule = '0001'").toString(),
        "BLAGNAC");
    EXPECT_EQ(
        conn->scalar("SELECT MIN(Enr) FROM ENFANTS WHERE ENFANT_matricule = '0001'").toLongLong(),
        childBefore);
    EXPECT_EQ(conn->scalar("SELECT Modifie_nombre FROM OD WHERE OD_matricule = '0001'").toInt(), 1);

    // A ticketing sheet asks for a member: Enter on the row hands the number back.
    AskingSheet asking("frmBilletterie", 1009);
    h.shell.sheets.insert("frmBilletterie", &asking);
    h.form->requestPick("Billetterie");
    QTest::keyClick(h.form->searchField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(asking.panel.text("ACTIVITE_matricule"), "0001");
    EXPECT_EQ(h.shell.selected, QList<int>({1009}));
    EXPECT_TRUE(h.form->list()->commands().pendingPick().isEmpty());

    // The list printed into the preview.
    h.form->upperBar().userClick(&h.form->upperBar().require("liste"));
    settle();
    EXPECT_EQ(h.tab(), 2);
    EXPECT_EQ(h.form->preview()->pageCount(), 1);
    ASSERT_TRUE(h.form->grab().save(screenshotPath("members_preview.png")));
}

TEST_F(MembersWindowDemo, NewRowDeleteOfferAndCloseItem) {
    Hosted h(*conn, services);
    ASSERT_EQ(h.rows(), 8);
    EXPECT_TRUE(h.band.isOffered("ID_Supprimer"));
    ui::GroupedList& grid = h.form->list()->list();
    h.form->list()->selectRowByKey(grid.rowKey(2));
    const qint64 before = grid.rowKey(grid.currentRow());

    // "Nouveau": an empty row, current, while the sheet is open; no delete from the sheet.
    h.form->sheet().onMenuAction("ID_Nouveau");
    settle();
    ASSERT_EQ(h.tab(), 1);
    EXPECT_EQ(h.rows(), 9);
    EXPECT_EQ(grid.rowKey(grid.currentRow()), 0);
    EXPECT_FALSE(h.band.isOffered("ID_Supprimer"));
    // Given up: the empty row goes and the member selected before comes back.
    h.form->sheet().onMenuAction("ID_Annuler");
    settle();
    EXPECT_EQ(h.tab(), 0);
    EXPECT_EQ(h.rows(), 8);
    EXPECT_EQ(grid.rowKey(grid.currentRow()), before);
    EXPECT_TRUE(h.band.isOffered("ID_Supprimer"));

    // The Delete key on a member the household rows still use: refused in French.
    h.form->list()->selectRowByKey(
        conn->scalar("SELECT Enr FROM OD WHERE OD_matricule = '0001'").toLongLong());
    h.form->list()->FlexGrid()->setFocus();
    services.message.answer(MsgAnswer::Ok);
    QTest::keyClick(h.form->list()->FlexGrid(), Qt::Key_Delete);
    settle();
    EXPECT_TRUE(services.message.lastText().startsWith(
        QString::fromUtf8("L'adhérent 0001 ne peut pas être supprimé : il est encore utilisé")))
        << qPrintable(services.message.lastText());
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM OD WHERE OD_matricule = '0001'").toInt(), 1);

    // The close item asks the shell to close the register, the home page as fallback.
    QSignalSpy unload(&h.form->sheet(), &ui::SheetBase::unloadRequested);
    h.form->upperBar().userClick(&h.form->upperBar().require("ID_Unload"));
    ASSERT_EQ(unload.size(), 1);
    EXPECT_EQ(unload.at(0).at(0).toInt(), 1);
}

class MembersWindowTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        test::insertRow(db.conn(), "REFERENCES_ir",
                        {{"REFERENCE_annee", 2022},
                         {"REFERENCE_date_debut", QDate(2024, 1, 1)},
                         {"REFERENCE_date_fin", QDate(2024, 12, 31)}});
        test::insertRow(db.conn(), "OD",
                        {{"OD_matricule", "0001"},
                         {"OD_nom", "DURAND"},
                         {"OD_prenoms", "Paul"},
                         {"OD_genre", 1},
                         {"OD_date_entree", QDate(2020, 1, 1)}});
    }
    test::TestDatabase db;
    core::FakeServices services;
};
QM_ON_EVERY_ENGINE(MembersWindowTest);

TEST_P(MembersWindowTest, GuardedIncomesAndOutsideMembersKeepTheirSectionClosed) {
    db.conn().exec("UPDATE LICENCE SET OD_revenus = 1, PWD = 'secret'");
    Hosted h(db.conn(), services);
    ASSERT_EQ(h.rows(), 1);
    h.form->sheet().onMenuAction("ID_Modifier");
    settle();
    ui::Panel& band = h.form->sectionBand();
    ui::Panel& sheet = h.form->sheetPanel();

    h.passwordRight = false;
    band.userClick(&band.require("Revenus"));
    EXPECT_EQ(h.asked, QStringList({"secret"}));
    EXPECT_FALSE(band.isChecked("Revenus"));
    EXPECT_FALSE(sheet.require("Revenus").isVisible());

    h.passwordRight = true;
    band.userClick(&band.require("Revenus"));
    EXPECT_TRUE(sheet.require("Revenus").isVisible());
    // Becoming an outside member closes the incomes, and they stay closed.
    h.form->typePanel().userClick(&h.form->typePanel().require("OD_exterieur"));
    EXPECT_FALSE(band.isChecked("Revenus"));
    EXPECT_FALSE(sheet.require("Revenus").isVisible());
    band.userClick(&band.require("Revenus"));
    EXPECT_FALSE(band.isChecked("Revenus"));
    EXPECT_EQ(h.asked.size(), 2);
    EXPECT_EQ(sheet.require("ID").caption(),
              QString::fromUtf8(" Monsieur Paul DURAND - 0001 [Extérieur]"));
}

TEST_P(MembersWindowTest, QuitGoesOnOnlyWhenTheCountdownDropsTheInput) {
    Hosted h(db.conn(), services);
    auto modify = [&] {
        h.form->sheet().onMenuAction("ID_Modifier");
        settle();
        h.edit("OD_nom");
        QTest::keyClicks(h.editor(), "X");
        QTest::keyClick(h.editor(), Qt::Key_Tab);
        settle();
        ASSERT_TRUE(h.form->isModified());
    };
    // The user answers No: the input is dropped and the program stays open.
    modify();
    h.quitting = true;
    services.message.answer(MsgAnswer::No);
    h.form->sheet().onMenuAction("ID_Annuler");
    EXPECT_FALSE(h.quitting);
    EXPECT_EQ(h.quitGoesOn, 0);
    EXPECT_FALSE(h.form->inEdit());
    EXPECT_EQ(db.conn().scalar("SELECT OD_nom FROM OD").toString(), "DURAND");

    // The countdown answers: the input is dropped and the quit goes on.
    modify();
    h.quitting = true;
    services.message.timeOut();
    h.form->sheet().onMenuAction("ID_Annuler");
    EXPECT_TRUE(h.quitting);
    EXPECT_EQ(h.quitGoesOn, 1);
    EXPECT_EQ(services.message.requests().back().text,
              "Voulez-vous enregistrer les modifications ?");
}

}  // namespace
