#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

#include "activity/activity_context.h"
#include "activity/shared_rules.h"
#include "activity/windows/band_title.h"
#include "activity/windows/seasons_form.h"
#include "activity/windows/seasons_hub_form.h"
#include "core/french_format.h"
#include "core/services/fake_services.h"
#include "data/catalogue/catalogue.h"
#include "support/fixture_accounting_services.h"
#include "support/screenshots.h"
#include "support/test_database.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/panel_view/band_view.h"
#include "ui/widgets/panel_view/command_band_panel.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using namespace qm::activity;
using core::MsgAnswer;

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using qm::test::screenshotPath;

class SeasonsWindowsTest : public qm::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        rules = std::make_unique<DatabaseSharedRules>(db.conn(), &services.macros);
        ctx.reset(new ActivityContext{db.conn(), services.services(), accounting, *rules,
                                      ActivitySettings::load(db.conn())});
    }

    std::unique_ptr<SeasonsForm> open(const QString& form, bool readOnly = false) {
        WindowSession session;
        session.band = &band;
        session.statusBar = &status;
        session.readOnlyUser = readOnly;
        session.quitInProgress = &quitting;
        auto window = std::make_unique<SeasonsForm>(*ctx, *findSeasonsForm(form), session);
        window->resize(820, 620);
        window->show();
        return window;
    }

    // What the user types into an item and leaves.
    static void type(SeasonsForm& form, const char* key, const QString& text) {
        ui::Panel& panel = form.sheetPanel();
        ui::PanelItem* item = &panel.require(QString::fromLatin1(key));
        ASSERT_FALSE(panel.userBeginEdit(item).cancel) << key;
        ASSERT_TRUE(panel.userEndEdit(item, text)) << key;
    }

    static void key(SeasonsForm& form, int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(form.list()->FlexGrid(), &press);
    }

    static void doubleClick(SeasonsForm& form, int row) {
        QTableView* grid = form.list()->FlexGrid();
        const QPoint at = grid->visualRect(form.list()->tableModel()->index(row, 3)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        }
    }

    static QString cell(SeasonsForm& form, int row, int column) {
        return form.list()->tableModel()->index(row, column).data().toString();
    }

    QVariant scalar(const QString& sql, const QVariantList& binds = {}) {
        return db.conn().scalar(sql, binds);
    }
    int seasons() { return scalar(QStringLiteral("SELECT COUNT(*) FROM SAISONS")).toInt(); }

    qm::test::TestDatabase db;
    core::FakeServices services;
    FixtureAccountingServices accounting;
    std::unique_ptr<DatabaseSharedRules> rules;
    std::unique_ptr<ActivityContext> ctx;
    ui::CommandBand band;
    ui::StatusBarModel status;
    bool quitting = false;
};

TEST_P(SeasonsWindowsTest, SeasonIsCreatedEditedAndDeletedFromTheWindow) {
    auto form = open(QStringLiteral("frmBilletterieSaisons"));
    const QString caption = QString::fromUtf8("Paramétrage des Saisons et Plafonds - Billetterie");
    EXPECT_EQ(form->listTitle()->caption(), caption);
    EXPECT_EQ(form->sheet().caption(), caption);
    EXPECT_EQ(status.openModules(), 1);
    EXPECT_EQ(form->list()->tableModel()->rowCount(), 0);
    EXPECT_TRUE(band.isOffered("ID_Nouveau"));
    EXPECT_FALSE(band.isOffered(QString::fromUtf8("ID_Aperçu")));

    form->sheet().onMenuAction(QStringLiteral("ID_Nouveau"));
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 1);
    EXPECT_TRUE(band.isOffered("ID_Annuler"));
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));
    type(*form, "SAISON_date_debut", "01/09/2024");
    EXPECT_TRUE(band.isOffered("ID_Enregistrer"));
    type(*form, "SAISON_annee", "2025");
    type(*form, "SAISON_nombre_saison", "12+3");
    EXPECT_EQ(form->sheetPanel().text("SAISON_nombre_saison"), "15");

    // The label is missing: the check says so and the edit goes on.
    form->sheet().onMenuAction(QStringLiteral("ID_Enregistrer"));
    EXPECT_EQ(services.message.lastText(), "La saisie est obligatoire");
    EXPECT_EQ(services.message.requests().back().title, QString::fromUtf8("Contrôle"));
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 1);
    type(*form, "SAISON_saison", "A");
    form->grab().save(screenshotPath("seasons_sheet.png"));
    form->sheet().onMenuAction(QStringLiteral("ID_Enregistrer"));

    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0);
    ASSERT_EQ(form->list()->tableModel()->rowCount(), 1);
    EXPECT_EQ(cell(*form, 0, 0),
              core::frenchLocale().toString(QDate(2024, 9, 1), QStringLiteral("dd MMM yyyy")));
    EXPECT_EQ(cell(*form, 0, 2), "2025");
    EXPECT_EQ(cell(*form, 0, 3), "A");
    const qint64 enr = form->window().selectedKey();
    EXPECT_EQ(scalar("SELECT SAISON_table FROM SAISONS WHERE Enr = ?", {enr}).toString(),
              "Billetterie");
    EXPECT_EQ(scalar("SELECT SAISON_nombre_saison FROM SAISONS WHERE Enr = ?", {enr}).toInt(), 15);
    EXPECT_TRUE(scalar("SELECT SAISON_date_fin FROM SAISONS WHERE Enr = ?", {enr}).isNull());
    form->grab().save(screenshotPath("seasons_list.png"));

    // A double-click on the row opens it for a change.
    doubleClick(*form, 0);
    ASSERT_EQ(form->window().mode(), "ID_Modifier");
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 1);
    EXPECT_EQ(form->sheetPanel().text("SAISON_nombre_saison"), "15");
    type(*form, "SAISON_saison", "B");
    form->sheet().onMenuAction(QStringLiteral("ID_Enregistrer"));
    EXPECT_EQ(scalar("SELECT SAISON_saison FROM SAISONS WHERE Enr = ?", {enr}).toString(), "B");
    EXPECT_EQ(cell(*form, 0, 3), "B");

    // Delete asks first; Cancel keeps the season, OK removes it.
    services.message.answer(MsgAnswer::Cancel);
    key(*form, Qt::Key_Delete);
    EXPECT_EQ(services.message.lastText(),
              "Voulez-vous supprimer l'enregistrement :  du 01/09/2024 ?");
    EXPECT_EQ(services.message.requests().back().title, caption);
    EXPECT_EQ(seasons(), 1);
    services.message.answer(MsgAnswer::Ok);
    key(*form, Qt::Key_Delete);
    EXPECT_EQ(seasons(), 0);
    EXPECT_EQ(form->list()->tableModel()->rowCount(), 0);

    form.reset();
    EXPECT_EQ(status.openModules(), 0);
}

TEST_P(SeasonsWindowsTest, ReadOnlyUserCannotDeleteWithTheKey) {
    {
        auto form = open(QStringLiteral("frmBilletterieSaisons"));
        form->sheet().onMenuAction(QStringLiteral("ID_Nouveau"));
        type(*form, "SAISON_date_debut", "01/09/2023");
        type(*form, "SAISON_annee", "2024");
        type(*form, "SAISON_saison", "A");
        form->sheet().onMenuAction(QStringLiteral("ID_Enregistrer"));
    }
    ASSERT_EQ(seasons(), 1);
    services.message.clear();
    auto form = open(QStringLiteral("frmBilletterieSaisons"), true);
    EXPECT_FALSE(band.isOffered("ID_Nouveau"));
    EXPECT_FALSE(band.isOffered("ID_Modifier"));
    key(*form, Qt::Key_Delete);
    doubleClick(*form, 0);
    EXPECT_EQ(services.message.count(), 0);
    EXPECT_TRUE(form->window().mode().isEmpty());
    EXPECT_EQ(seasons(), 1);
}

TEST_P(SeasonsWindowsTest, CancelAtQuitLetsTheQuitGoOnOnlyWhenTheCountdownAnswers) {
    auto form = open(QStringLiteral("frmVoyageSaisons"));
    int continued = 0;
    QObject::connect(form.get(), &SeasonsForm::quitContinues, [&] { ++continued; });
    form->sheet().onMenuAction(QStringLiteral("ID_Nouveau"));
    type(*form, "SAISON_annee", "2024");

    quitting = true;
    services.message.answer(MsgAnswer::Cancel);
    form->sheet().onMenuAction(QStringLiteral("ID_Annuler"));
    EXPECT_FALSE(quitting);
    EXPECT_EQ(form->window().mode(), "ID_Nouveau");

    quitting = true;
    services.message.timeOut();
    form->sheet().onMenuAction(QStringLiteral("ID_Annuler"));
    EXPECT_TRUE(quitting);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(form->window().mode().isEmpty());
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0);
    EXPECT_EQ(seasons(), 0);
}

TEST_P(SeasonsWindowsTest, HolidaySheetSavesItsTicksAndDays) {
    auto form = open(QStringLiteral("frmSESaisons"));
    form->sheet().onMenuAction(QStringLiteral("ID_Nouveau"));
    ui::Panel& sheet = form->sheetPanel();
    EXPECT_EQ(sheet.require("SAISON_participation_saison").caption(),
              QString::fromUtf8("Montant de la Participation :\t"));
    type(*form, "SAISON_date_debut", "01/07/2024");
    type(*form, "SAISON_date_fin", "31/08/2024");
    type(*form, "SAISON_annee", "2024");
    type(*form, "SAISON_saison", "E");
    ASSERT_TRUE(sheet.userClick(&sheet.require("SAISON_participation_jour")));
    type(*form, "SAISON_jours_saison", "40000");
    EXPECT_TRUE(sheet.text("SAISON_jours_saison").isEmpty());
    type(*form, "SAISON_jours_saison", "10");
    form->grab().save(screenshotPath("seasons_holidays_sheet.png"));
    form->sheet().onMenuAction(QStringLiteral("ID_Enregistrer"));
    const qint64 enr = form->window().selectedKey();
    ASSERT_NE(enr, 0);
    EXPECT_EQ(scalar("SELECT SAISON_participation_jour FROM SAISONS WHERE Enr = ?", {enr}).toInt(),
              1);
    EXPECT_EQ(scalar("SELECT SAISON_jours_saison FROM SAISONS WHERE Enr = ?", {enr}).toInt(), 10);
    EXPECT_EQ(scalar("SELECT SAISON_table FROM SAISONS WHERE Enr = ?", {enr}).toString(), "SE");

    // Viewed only: the sheet refuses edits and ticks.
    form->sheet().onMenuAction(QStringLiteral("ID_Visualiser"));
    ASSERT_EQ(form->window().mode(), "ID_Visualiser");
    EXPECT_TRUE(band.isOffered("ID_Fermer"));
    EXPECT_TRUE(sheet.userBeginEdit(&sheet.require("SAISON_saison")).cancel);
    sheet.userClick(&sheet.require("SAISON_participation_jour"));
    EXPECT_TRUE(sheet.isChecked("SAISON_participation_jour"));
    EXPECT_FALSE(form->window().isDirty());
}

// The seasons window as the program shows it: under the command band of a main window, whose
// clicks and shortcuts send their command to the window.
TEST_P(SeasonsWindowsTest, TypingMarksTheSheetModifiedAndTheBandSavesIt) {
    auto form = open(QStringLiteral("frmBilletterieSaisons"));
    ui::Panel bandPanel;
    ui::fillCommandBand(bandPanel);
    band.setChangeListener([&] { ui::applyCommandBand(band, bandPanel); });
    ui::applyCommandBand(band, bandPanel);
    QMainWindow host;
    auto* toolBar = new ui::BandToolBar(&bandPanel);
    host.addToolBar(toolBar);
    QObject::connect(&bandPanel, &ui::Panel::clicked,
                     [&](ui::PanelItem* item) { form->sheet().onMenuAction(item->key()); });
    form->setParent(&host);
    host.setCentralWidget(form.get());
    host.resize(900, 680);
    host.show();
    QApplication::setActiveWindow(&host);
    const auto offered = [&](const char* key) {
        QAction* action = toolBar->action(QString::fromUtf8(key));
        return action && action->isVisible() && action->isEnabled();
    };
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    };
    ui::PanelView* view = form->sheetView();
    const auto editor = [view] { return qobject_cast<QLineEdit*>(view->activeEditor()); };
    const auto edited = [view] { return view->panelDelegate()->editedItem(); };

    form->sheet().onMenuAction(QStringLiteral("ID_Nouveau"));
    settle();
    EXPECT_TRUE(offered("ID_Annuler"));
    EXPECT_FALSE(offered("ID_Enregistrer"));
    // The start date's field is the one given the focus: the first key opens it.
    ASSERT_TRUE(view->editItem(&form->sheetPanel().require("SAISON_date_debut")));
    QTest::keyClick(editor(), Qt::Key_0);
    EXPECT_TRUE(offered("ID_Enregistrer")) << "modified from the first key";
    QTest::keyClicks(editor(), "1/09/2025");

    // Tab moves to the next field of the sheet, not to a window outside it.
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(form->sheetPanel().text("SAISON_date_debut"), "01/09/2025");
    ASSERT_EQ(edited(), &form->sheetPanel().require("SAISON_date_fin"));
    EXPECT_TRUE(view->isAncestorOf(QApplication::focusWidget()));

    // A date that does not read keeps the field, with its message.
    QTest::keyClicks(editor(), "32/13/2026");
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(services.message.lastText(), QString::fromUtf8("La date est erronée !"));
    EXPECT_EQ(edited(), &form->sheetPanel().require("SAISON_date_fin"));
    editor()->clear();
    QTest::keyClick(editor(), Qt::Key_Tab);
    QTest::keyClicks(editor(), "2026");
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    // The label keeps one character, as its column does.
    QTest::keyClicks(editor(), "AB");
    EXPECT_EQ(editor()->text(), "A");
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    QTest::keyClicks(editor(), "abc");
    ASSERT_TRUE(form->grab().save(screenshotPath("seasons_sheet_edit.png")));
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(services.message.lastText(), QStringLiteral("La saisie n'est pas un nombre !"));
    editor()->setText(QStringLiteral("12+3"));

    // Ctrl+S from within a field saves what was typed, the field being typed into included.
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0);
    ASSERT_EQ(seasons(), 1);
    const qint64 enr = form->window().selectedKey();
    EXPECT_EQ(scalar("SELECT SAISON_saison FROM SAISONS WHERE Enr = ?", {enr}).toString(), "A");
    EXPECT_EQ(scalar("SELECT SAISON_annee FROM SAISONS WHERE Enr = ?", {enr}).toInt(), 2026);
    EXPECT_EQ(scalar("SELECT SAISON_nombre_saison FROM SAISONS WHERE Enr = ?", {enr}).toInt(), 15);
    EXPECT_TRUE(offered("ID_Nouveau"));
    EXPECT_FALSE(offered("ID_Annuler"));

    // A double click on the row opens the sheet with the sheet's commands.
    doubleClick(*form, 0);
    settle();
    ASSERT_EQ(form->window().mode(), "ID_Modifier");
    EXPECT_TRUE(offered("ID_Annuler"));
    EXPECT_FALSE(offered("ID_Nouveau"));
    // An amount loaded from the row shows as money.
    ASSERT_TRUE(view->editItem(&form->sheetPanel().require("SAISON_participation_saison")));
    QTest::keyClicks(editor(), "150");
    QTest::keyClick(editor(), Qt::Key_Return);
    settle();
    const ui::PanelItem& amount = form->sheetPanel().require("SAISON_participation_saison");
    EXPECT_EQ(view->model()->data(view->indexOf(&amount, ui::PanelModel::ValueColumn)).toString(),
              QString::fromUtf8("150,00 €"));

    // The quit's question answered No: the edit ends and the band shows the list's commands.
    quitting = true;
    services.message.answer(MsgAnswer::No);
    form->sheet().onMenuAction(QStringLiteral("ID_Annuler"));
    settle();
    EXPECT_TRUE(form->window().mode().isEmpty());
    EXPECT_FALSE(offered("ID_Annuler"));
    EXPECT_FALSE(offered("ID_Enregistrer"));
    EXPECT_TRUE(offered("ID_Nouveau"));
    band.setChangeListener(nullptr);
    form->setParent(nullptr);
}

QM_ON_EVERY_ENGINE(SeasonsWindowsTest);

TEST(SeasonsForms, EveryKeyedItemOfEverySheetIsASeasonsColumn) {
    const data::TableDef* table = data::Catalogue::instance().table(QStringLiteral("SAISONS"));
    ASSERT_NE(table, nullptr);
    QStringList forms;
    for (const SeasonsFormDef& def : seasonsForms()) {
        forms << def.form;
        ui::Panel sheet;
        buildSeasonSheet(sheet, def);
        for (const ui::PanelItem* item : sheet.items()) {
            if (!item->key().isEmpty()) {
                EXPECT_TRUE(table->hasColumn(item->key()))
                    << def.form.toStdString() << " " << item->key().toStdString();
            }
        }
        EXPECT_NE(findSeasonsForm(def.form), nullptr);
    }
    EXPECT_EQ(forms.size(), 32);
    EXPECT_EQ(findSeasonsFormById(4008)->form, "frmBilletterieSaisons");
}

TEST(SeasonsHubPage, ShowsTheModulesSwitchedOnAndOpensOneOnAClick) {
    core::MemoryUserSettings settings(QStringLiteral("ADMIN"));
    core::FakeNavigator navigator;
    ui::CommandBand band;
    band.enableItems({QStringLiteral("ID_Nouveau"), QStringLiteral("ID_Fermer")}, true);
    WindowSession session;
    session.band = &band;

    SeasonsHubForm none(settings, navigator, session);
    int shown = 0;
    for (const ui::PanelItem* item : none.entries().items()) shown += item->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 3);  // the three headings

    settings.setValue(QString::fromUtf8("Activités"), QStringLiteral("Billetterie"),
                      QStringLiteral("1"));
    settings.setValue(QString::fromUtf8("Activités"), QStringLiteral("Voyages"),
                      QStringLiteral("0"));
    SeasonsHubForm page(settings, navigator, session);
    page.resize(520, 640);
    page.show();
    EXPECT_TRUE(page.entries().item("4008")->isVisible());
    EXPECT_FALSE(page.entries().item("4012")->isVisible());
    EXPECT_EQ(page.title()->caption(),
              QString::fromUtf8("Paramétrage des Saisons et des Plafonds"));

    ui::PanelView* view = page.entriesView();
    const QRect entry = view->captionRect(page.entries().item("4008"));
    ASSERT_FALSE(entry.isEmpty());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(
            type, entry.center(), view->viewport()->mapToGlobal(entry.center()), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    EXPECT_EQ(navigator.selectedItems(), std::vector<int>{4008});

    page.sheet().onMenuRefresh();
    EXPECT_FALSE(band.isOffered("ID_Nouveau"));
    EXPECT_FALSE(band.isOffered("ID_Fermer"));
    page.grab().save(screenshotPath("seasons_hub.png"));
}

}  // namespace
