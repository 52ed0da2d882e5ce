// The list side of an activity sheet on screen: the column chooser opened and ticked with the
// keyboard, the choice kept for the user, the participants list of the selected show, the
// optional bars and the Excel export, the date fields' calendar.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "activities/activity_fixture.h"
#include "activities_windows/list_bar_clicks.h"
#include "activity/windows/activity_list_toolbar.h"
#include "activity/windows/activity_sheet_form.h"
#include "output/document_layout.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/dates/sheet_date_items.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/band_view.h"

using namespace qm;
using namespace qm::activity::test;
using activity::ActivitySheetForm;

namespace {

class ActivityListWindow : public activities::test::ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* member : {"M001", "M002"}) {
            const qint64 enr = insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"},
                                                    {"ACTIVITE_matricule", member},
                                                    {"ACTIVITE_id", theatre},
                                                    {"ADULTE_formule1", singleShow},
                                                    {"ACTIVITE_inscription", QDate(2024, 3, 14)},
                                                    {"ACTIVITE_date_debut", QDate(2024, 3, 14)},
                                                    {"ACCORD_etat", 1}});
            insert("ACTIVITES_participants", {{"PARTICIPANT_id", enr},
                                              {"PARTICIPANT_ligne", 1},
                                              {"PARTICIPANT_type", "O"},
                                              {"PARTICIPANT_nom", "DURAND"},
                                              {"PARTICIPANT_prenoms", member}});
        }
        // The period of the list: the accounting year in use.
        accounting.setYear(activity::AccountingYear{QDate(2024, 1, 1), QDate(2024, 12, 31), 0});
        open();
    }
    void TearDown() override {
        form.reset();
        ActivityDbTest::TearDown();
    }
    void open() {
        form.reset();
        rules = activity::framework::makeSheetRules(QStringLiteral("Billetterie"));
        activity::WindowSession session;
        session.band = &band;
        form = std::make_unique<ActivitySheetForm>(*ctx, *rules, session, nullptr, &posting);
        form->resize(1280, 860);
        form->show();
        QApplication::setActiveWindow(form.get());
        settleBars();
    }

    activity::ActivityListToolBar* toolbar(int bar) const { return barOf(*form, bar); }
    void click(int bar, const QString& key) { clickBar(*form, bar, key); }
    void choose(int bar, const QString& top, const QStringList& path, const QString& shot = {}) {
        chooseInBar(*form, bar, top, path, shot);
    }
    bool columnShown(const char* caption) const {
        const ui::GroupedList& list = form->list()->list();
        const int c = list.columnIndex(QString::fromUtf8(caption));
        return c >= 0 && list.isColumnShown(c);
    }

    ui::CommandBand band;
    std::unique_ptr<ActivitySheetForm> form;
};

TEST_P(ActivityListWindow, ChooserTickShowsTheColumnKeepsTheChoiceAndOffersParticipants) {
    ASSERT_EQ(form->list()->list().recordCount(), 2);
    // A new user sees the member's name and no chosen column, and no participants button.
    EXPECT_TRUE(columnShown("Adhérent"));
    EXPECT_FALSE(columnShown("Spectacle"));
    EXPECT_FALSE(form->sideBar(0).require("Participants").isVisible());

    choose(0, QStringLiteral("Colonnes"),
           {QString::fromUtf8("ColonnesActivité"), QStringLiteral("Spectacle")},
           qm::test::screenshotPath(QStringLiteral("list-chooser.png")));

    EXPECT_EQ(services.settings.value(QStringLiteral("Billetterie"), QStringLiteral("Spectacle")),
              "-1");
    EXPECT_TRUE(columnShown("Spectacle")) << "the list was queried again at once";
    EXPECT_TRUE(form->sideBar(0).require("Participants").isVisible());

    // "Ne pas actualiser": the next tick is kept but the list waits for a refresh.
    choose(0, QStringLiteral("Colonnes"), {QStringLiteral("ne_pas_actualiser")});
    choose(0, QStringLiteral("Colonnes"),
           {QString::fromUtf8("ColonnesActivité"), QStringLiteral("Date spectacle")});
    EXPECT_EQ(
        services.settings.value(QStringLiteral("Billetterie"), QStringLiteral("Date spectacle")),
        "-1");
    EXPECT_FALSE(columnShown("Date spectacle"));
    form->sheet().onMenuAction(QStringLiteral("ID_Actualiser"));
    settleBars();
    EXPECT_TRUE(columnShown("Date spectacle"));

    // The choice is the user's: the window opens again with it.
    open();
    EXPECT_TRUE(form->sideBar(0).isChecked(QStringLiteral("Spectacle")));
    EXPECT_TRUE(columnShown("Spectacle"));

    // " Participants" draws the show's list into the preview.
    form->list()->selectRowByKey(form->list()->list().rowKey(0));
    click(0, QStringLiteral("Participants"));
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 2);
    ASSERT_TRUE(form->preview()->documentLayout());
    EXPECT_GE(form->preview()->pageCount(), 1);
}

TEST_P(ActivityListWindow, BarTogglesShowTheOptionalBarsAndTheExportWritesTheFile) {
    ui::FormFrame* frame = form->frame();
    const QString bars = QString::fromUtf8("Barres d'outils ");
    for (int bar = 2; bar <= 4; ++bar) EXPECT_FALSE(frame->sideBar(bar)->isVisible()) << bar;
    choose(0, bars, {QStringLiteral("dot")});
    EXPECT_TRUE(frame->sideBar(2)->isVisible()) << "the merge bar, under the registrations bar";
    EXPECT_FALSE(frame->sideBar(3)->isVisible());
    choose(0, bars, {QStringLiteral("dot")});
    EXPECT_FALSE(frame->sideBar(2)->isVisible());

    choose(0, bars, {QStringLiteral("xls")});
    ASSERT_TRUE(frame->sideBar(3)->isVisible());
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("liste.xlsx"));
    QLineEdit* file = toolbar(3)->field(QStringLiteral("xls"));
    ASSERT_NE(file, nullptr);
    file->setFocus();
    QTest::keyClicks(file, path);
    QTest::keyClick(file, Qt::Key_Return);
    settleBars();
    ASSERT_EQ(form->sideBar(3).text(QStringLiteral("xls")), path);
    services.message.answer(core::MsgAnswer::No);
    click(3, QStringLiteral("Excel"));
    EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(services.message.lastText());

    // The year bar narrows the list by the invoice date against the period.
    choose(0, bars, {QStringLiteral("exercice")});
    ASSERT_TRUE(frame->sideBar(4)->isVisible());
    click(4, QStringLiteral("n"));
    EXPECT_EQ(form->list()->list().recordCount(), 0) << "no invoice date: not of the year";
    click(4, QStringLiteral("Tous"));
    EXPECT_EQ(form->list()->list().recordCount(), 2);

    // The line heights grow by 150 twips a step and come back to the minimum.
    QTableView* grid = form->list()->FlexGrid();
    const QString lines = QStringLiteral(" Interligne");
    choose(0, lines, {QStringLiteral("Interligne")});
    const int standard = grid->rowHeight(0);
    choose(0, lines, {QStringLiteral("Interligne+")});
    EXPECT_EQ(grid->rowHeight(0), standard + 10);
    choose(0, lines, {QStringLiteral("Interligne-")});
    EXPECT_EQ(grid->rowHeight(0), standard);

    // The instant report goes to the preview, in the orientation chosen.
    choose(0, QStringLiteral("liste"), {QStringLiteral("PORTRAIT")});
    click(0, QStringLiteral("liste"));
    EXPECT_EQ(frame->mainTabs()->currentIndex(), 2);
    ASSERT_TRUE(form->preview()->documentLayout());
    EXPECT_EQ(form->preview()->documentLayout()->document().page.orientation,
              QPageLayout::Portrait);
}

TEST_P(ActivityListWindow, DateArrowCompletesTheTypedDateAndItsCalendarQueriesTheListAgain) {
    // All the registrations: no reference date, nor its "du", until a period is chosen. The
    // registrations of the day: none on the 15th, the day the window opened.
    const auto referenceShown = [this] {
        const bool field = toolbar(1)->field(QStringLiteral("InscriptionsDate"))->isVisible();
        EXPECT_EQ(toolbar(1)->action(QStringLiteral("InscriptionsDu"))->isVisible(), field);
        return field;
    };
    EXPECT_FALSE(referenceShown()) << "no reference date for all the registrations";
    choose(1, QStringLiteral("Inscriptions"), {QStringLiteral("InscriptionsJour")});
    ASSERT_EQ(form->list()->list().recordCount(), 0);
    EXPECT_TRUE(referenceShown());
    choose(1, QStringLiteral("Inscriptions"), {QStringLiteral("InscriptionsToutes")});
    EXPECT_FALSE(referenceShown());
    EXPECT_EQ(form->list()->list().recordCount(), 2);
    choose(1, QStringLiteral("Inscriptions"), {QStringLiteral("InscriptionsJour")});
    ASSERT_EQ(form->list()->list().recordCount(), 0);
    EXPECT_TRUE(referenceShown());
    QLineEdit* reference = toolbar(1)->field(QStringLiteral("InscriptionsDate"));
    EXPECT_TRUE(reference->isEnabled());
    EXPECT_TRUE(toolbar(1)->dateArrow(QStringLiteral("InscriptionsDate"))->isEnabled());

    // The calendar drops down on the field's day; a click on a day sets it and queries again.
    ui::DatePicker* picker = dropDate(*form, 1, QStringLiteral("InscriptionsDate"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 3, 15));
    saveShot(*form, {picker}, qm::test::screenshotPath(QStringLiteral("bars2-calendar.png")));
    clickDay(*picker, 14);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a day picked closes it";
    EXPECT_EQ(form->sideBar(1).text(QStringLiteral("InscriptionsDate")), "14/03/2024");
    EXPECT_EQ(reference->text(), "14/03/2024");
    EXPECT_EQ(form->list()->list().recordCount(), 2);

    // What is typed and not yet entered is completed first, in the year of the day, and the
    // list follows; the keys then move through the days and Return takes the one shown.
    QLineEdit* end = toolbar(0)->field(QStringLiteral("date_fin"));
    end->setFocus();
    QTest::keyClick(end, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(end, QStringLiteral("13/3"));
    picker = dropDate(*form, 0, QStringLiteral("date_fin"));
    EXPECT_EQ(form->sideBar(0).text(QStringLiteral("date_fin")), "13/03/2024");
    EXPECT_EQ(form->list()->list().recordCount(), 0) << "the period ends before the 14th";
    ASSERT_NE(picker, nullptr);
    QTest::keyClick(picker->calendar()->findChild<QAbstractItemView*>(), Qt::Key_Right);
    QTest::keyClick(picker->calendar()->findChild<QAbstractItemView*>(), Qt::Key_Return);
    settleBars();
    EXPECT_EQ(form->sideBar(0).text(QStringLiteral("date_fin")), "14/03/2024");
    EXPECT_EQ(end->text(), "14/03/2024");
    EXPECT_EQ(form->list()->list().recordCount(), 2);

    // A user who keeps dates typed gets the completion and no calendar.
    struct TypedOnly {
        TypedOnly() { ui::setSheetDatesTypedOnly(true); }
        ~TypedOnly() { ui::setSheetDatesTypedOnly(false); }
    } typedOnly;
    QLineEdit* start = toolbar(0)->field(QStringLiteral("date_debut"));
    start->setFocus();
    QTest::keyClick(start, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(start, QStringLiteral("150324"));
    EXPECT_EQ(dropDate(*form, 0, QStringLiteral("date_debut")), nullptr);
    EXPECT_EQ(start->text(), "15/03/2024");
    EXPECT_EQ(form->list()->list().recordCount(), 0) << "the period starts after the 14th";
}

QM_ON_EVERY_ENGINE(ActivityListWindow);

}  // namespace
