#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "activity/windows/band_title.h"
#include "app/demo/demo_data.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "members/reference/bodies_form.h"
#include "members/reference/reference_forms.h"
#include "members/reference/reference_years_form.h"
#include "members/reference/situation_forms.h"
#include "members/windows/reference_window.h"
#include "members/windows/reference_windows.h"
#include "support/screenshots.h"
#include "support/test_database.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/list_table_model.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/panel_delegate.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using namespace qm::members;
using core::MsgAnswer;

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using qm::test::screenshotPath;

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A look-up window hosted as the shell hosts it, with its command band and status bar.
class Hosted {
public:
    Hosted(data::Connection& conn, core::FakeServices& services, int navigatorId,
           bool readOnly = false) {
        activity::WindowSession session;
        session.band = &band;
        session.statusBar = &status;
        session.readOnlyUser = readOnly;
        session.quitInProgress = &quitting;
        window = std::make_unique<ReferenceWindow>(
            makeReferenceForm(navigatorId, conn, services.services()), services.services(),
            session);
        window->resize(860, 640);
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
    }

    QLineEdit* editor() const {
        return qobject_cast<QLineEdit*>(window->sheetView()->activeEditor());
    }
    // Puts the caret into an item of the sheet, as a click on its field does.
    void edit(const char* key) {
        ASSERT_TRUE(window->sheetView()->editItem(&window->sheetPanel().require(key))) << key;
        ASSERT_NE(editor(), nullptr) << key;
    }
    QString cell(int row, int column) const {
        return window->list()->tableModel()->index(row, column).data().toString();
    }
    int tab() const { return window->frame()->mainTabs()->currentIndex(); }

    ui::CommandBand band;
    ui::StatusBarModel status;
    bool quitting = false;
    std::unique_ptr<ReferenceWindow> window;
};

class ReferenceWindowsTest : public test::EngineTest {
protected:
    test::TestDatabase db;
    core::FakeServices services;
};

TEST_P(ReferenceWindowsTest, SituationIsTypedSavedAndItsUsedCodeKeptFromTheList) {
    Hosted h(db.conn(), services, SituationsForm::kChildrenId);
    EXPECT_EQ(h.window->listTitle()->caption(), "Situation des Enfants");
    EXPECT_EQ(h.status.openModules(), 1);
    EXPECT_TRUE(h.band.isOffered("ID_Nouveau"));
    EXPECT_FALSE(h.band.isOffered(QString::fromUtf8("ID_Aperçu")));

    h.window->sheet().onMenuAction("ID_Nouveau");
    settle();
    EXPECT_EQ(h.tab(), 1);
    EXPECT_FALSE(h.band.isOffered("ID_Enregistrer"));
    h.edit("SITUATION_id");
    QTest::keyClick(h.editor(), Qt::Key_4);
    EXPECT_TRUE(h.band.isOffered("ID_Enregistrer")) << "modified from the first key";
    QTest::keyClick(h.editor(), Qt::Key_Tab);
    settle();
    QTest::keyClicks(h.editor(), QString::fromUtf8("Etudiant(e)"));
    QTest::keyClick(h.editor(), Qt::Key_Tab);
    settle();
    QTest::keyClicks(h.editor(), "16");
    QTest::keyClick(h.editor(), Qt::Key_Tab);
    settle();
    // "Age maxi" left empty: no upper age.
    QTest::keyClick(h.editor(), Qt::Key_Tab);
    settle();
    h.window->sheet().onMenuAction("ID_Enregistrer");
    settle();
    ASSERT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(h.tab(), 0);
    EXPECT_EQ(h.cell(0, 0), "4");
    EXPECT_EQ(h.cell(0, 1), QString::fromUtf8("Etudiant(e)"));
    data::Query q = db.conn().query(
        "SELECT SITUATION_id, SITUATION_age_mini, SITUATION_age_maxi FROM ENFANTS_situation");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer("SITUATION_id"), 4);
    EXPECT_EQ(q.integer("SITUATION_age_mini"), 16);
    EXPECT_TRUE(q.isNull("SITUATION_age_maxi"));

    // Delete on the list of a code a child still carries: refused, the row stays.
    db.conn().exec("INSERT INTO OD (OD_matricule, OD_nom) VALUES ('0001', 'MARTIN')");
    db.conn().exec(
        "INSERT INTO ENFANTS (ENFANT_matricule, ENFANT_annee, ENFANT_situation) "
        "VALUES ('0001', 2024, 4)");
    h.window->list()->FlexGrid()->setFocus();
    QTest::keyClick(h.window->list()->FlexGrid(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(services.message.lastText(),
              QString::fromUtf8("Le code 4 est encore utilisé par 1 ligne d'enfant : la "
                                "suppression ne peut être effectuée !"));
    EXPECT_EQ(db.conn().scalar("SELECT COUNT(*) FROM ENFANTS_situation").toInt(), 1);
}

TEST_P(ReferenceWindowsTest, ReferenceYearDatesAreCompletedAsTyped) {
    Hosted h(db.conn(), services, ReferenceYearsForm::kNavigatorId);
    h.window->sheet().onMenuAction("ID_Nouveau");
    settle();
    h.edit("REFERENCE_date_debut");
    QTest::keyClicks(h.editor(), "010125");
    QTest::keyClick(h.editor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(h.window->sheetPanel().text("REFERENCE_date_debut"), "01/01/2025");
    QTest::keyClicks(h.editor(), "31/12/2025");
    QTest::keyClick(h.editor(), Qt::Key_Tab);
    settle();
    QTest::keyClicks(h.editor(), "2024");
    QTest::keyClick(h.editor(), Qt::Key_Tab);
    settle();
    // No household to copy: the box unticked, the row alone.
    h.window->sheetPanel().userClick(&h.window->sheetPanel().require("creation_tables_ad"));
    h.window->sheet().onMenuAction("ID_Enregistrer");
    settle();
    ASSERT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(h.cell(0, 2), "2024");
    EXPECT_EQ(db.conn().scalar("SELECT REFERENCE_date_fin FROM REFERENCES_ir").toDate(),
              QDate(2025, 12, 31));
}

// Letters typed into a number field are refused with the reason, not silently: the field keeps
// the caret and nothing is saved.
TEST_P(ReferenceWindowsTest, LettersInANumberFieldAreRefusedAloud) {
    Hosted h(db.conn(), services, SituationsForm::kChildrenId);
    h.window->sheet().onMenuAction("ID_Nouveau");
    settle();
    h.edit("SITUATION_id");
    QTest::keyClicks(h.editor(), "abc");
    QTest::keyClick(h.editor(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(services.message.count(), 1);
    EXPECT_EQ(services.message.lastText(), QString::fromUtf8("La saisie n'est pas un nombre !"));
    ASSERT_NE(h.editor(), nullptr);
    EXPECT_EQ(h.editor()->text(), "abc");
    h.window->sheet().onMenuAction("ID_Enregistrer");
    settle();
    EXPECT_EQ(db.conn().scalar("SELECT COUNT(*) FROM ENFANTS_situation").toInt(), 0);
}

QM_ON_EVERY_ENGINE(ReferenceWindowsTest);

// The outside bodies of the demo folder, their list and the sheet of a travel agent.
TEST(ReferenceWindowsDemo, BodiesWindowOnTheDemoFolder) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath("demo");
    const app::demo::DemoResult made = app::demo::buildDemoData(folder, QDate(2025, 3, 14));
    ASSERT_TRUE(made.ok) << qPrintable(made.message);
    auto conn = data::Connection::open(data::DataTarget::from(folder));
    core::FakeServices services;
    Hosted h(*conn, services, BodiesForm::kNavigatorId);
    ASSERT_EQ(h.window->list()->tableModel()->rowCount(), 3);
    EXPECT_EQ(h.cell(0, 0), "Parc de loisirs des Capucins");
    ASSERT_TRUE(h.window->grab().save(screenshotPath("reference_bodies_list.png")));
    EXPECT_TRUE(h.band.isOffered("ID_Supprimer"));
    // The list bar's close item: the shell closes the window, the page "Tables" as fallback.
    QSignalSpy unload(&h.window->sheet(), &ui::SheetBase::unloadRequested);
    QTest::mouseClick(h.window->closeButton(), Qt::LeftButton);
    ASSERT_EQ(unload.size(), 1);
    EXPECT_EQ(unload.at(0).at(0).toInt(), 5000);

    // The preview of the list, then the travel agent opened for modification.
    h.window->sheet().onMenuAction(QString::fromUtf8("ID_Aperçu"));
    settle();
    EXPECT_EQ(h.tab(), 2);
    EXPECT_EQ(h.window->preview()->pageCount(), 1);
    h.window->sheet().onMenuAction("ID_Fermer");
    settle();
    qint64 agent = 0;
    for (int r = 0; r < h.window->form().rows().rowCount(); ++r)
        if (h.window->form().rows().textAt(r, 0) == "Voyages Garonne")
            agent = h.window->form().rows().key(r);
    ASSERT_NE(agent, 0);
    h.window->list()->selectRowByKey(agent);
    h.window->sheet().onMenuAction("ID_Modifier");
    settle();
    ASSERT_EQ(h.window->form().mode(), "ID_Modifier");
    ui::Panel& sheet = h.window->sheetPanel();
    EXPECT_EQ(sheet.text("ORGANISME_tourisme_clause2"), "De");
    EXPECT_FALSE(sheet.require("ORGANISME_tourisme_jours2").isVisible());
    EXPECT_TRUE(sheet.require("ORGANISME_tourisme_de2").isVisible());
    // Ticking tourism again unfolds its licence and clauses.
    sheet.userClick(&sheet.require("ORGANISME_tourisme"));
    sheet.userClick(&sheet.require("ORGANISME_tourisme"));
    settle();
    EXPECT_TRUE(sheet.require("ORGANISME_tourisme").isExpanded());
    h.edit("ORGANISME_tourisme_licence");
    QTest::keyClick(h.editor(), Qt::Key_End);
    QTest::keyClicks(h.editor(), "-B");
    QTest::keyClick(h.editor(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(h.window->grab().save(screenshotPath("reference_bodies_sheet.png")));
    h.window->sheet().onMenuAction("ID_Enregistrer");
    settle();
    EXPECT_EQ(
        conn->scalar("SELECT ORGANISME_tourisme_licence FROM ORGANISMES WHERE Enr = ?", {agent})
            .toString(),
        "IM031100042-B");
}

TEST(ReferenceWindowsRegistry, EveryTablesEntryHasAWindow) {
    QList<int> ids;
    members::registerReferenceWindows(
        [&ids](int id, const activity::ActivityWindowFactory&) { ids << id; });
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, QList<int>({5002, 5003, 5005, 5006, 5007}));
}

}  // namespace
