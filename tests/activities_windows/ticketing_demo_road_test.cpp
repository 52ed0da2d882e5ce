// The user's road through the ticketing sheet on the demonstration folder, with the keys and the
// mouse on the real windows as the shell hosts them: the sheet opened on its list, a new
// registration, the member searched in the members register and handed back, the establishment
// and the show chosen, the price shown, the save posted, the statement previewed and saved as a
// PDF read back, the window closed. Each step leaves a screenshot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "accounting/ledger_services.h"
#include "activities/ticketing/windows/ticketing_windows.h"
#include "activities_windows/panel_keys.h"
#include "activity/activity_context.h"
#include "activity/member_pick_handback.h"
#include "activity/windows/activity_sheet_form.h"
#include "app/command_line.h"
#include "app/demo/demo_data.h"
#include "app/ini_user_settings.h"
#include "app/startup.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "data/instance_lock.h"
#include "members/windows/members_form.h"
#include "output/file_dialogs.h"
#include "output/output_test_support.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/list/grouped_list.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void shot(QWidget& w, const char* name) {
    EXPECT_TRUE(w.grab().save(qm::test::screenshotPath(QString::fromLatin1(name))));
}

// The shell's part in a pick: the open ticketing sheet, and the navigator that brings it back.
struct RoadShell : activity::PickShell {
    struct Sheet : activity::PickSheet {
        ui::SheetBase& sheet() override { return form->sheet(); }
        ui::Panel& recordPanel() override { return form->activityPanel(); }
        activity::ActivitySheetForm* form = nullptr;
    };
    activity::PickSheet* openSheet(const QString& name) override {
        return sheet.form && sheet.form->formName() == name ? &sheet : nullptr;
    }
    void selectNavigatorItem(int id) override {
        selected << id;
        if (id == sheet.form->sheet().navigatorId())
            sheet.form->window()->raise();
    }
    int selectedNavigatorId() const override { return selected.isEmpty() ? 0 : selected.last(); }
    void focusNavigator() override {}
    void focusSheet(activity::PickSheet&) override {}
    Sheet sheet;
    QList<int> selected;
};

TEST(TicketingDemoRoad, RegistrationPickedPricedSavedPrintedAndClosed) {
    // The demo folder, opened as the program opens a data folder named on its command line.
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("demo"));
    core::FakeServices services;
    const app::demo::DemoResult made = app::demo::buildDemoData(folder, services.clock.today());
    ASSERT_TRUE(made.ok) << qPrintable(made.message);
    app::StartupResult start = app::openDataTarget(
        app::parseCommandLine({folder}), {QStringLiteral("TEST"), QStringLiteral("POSTE1")});
    ASSERT_TRUE(start.ok) << qPrintable(start.message);
    data::Connection& conn = *start.connection;
    // The demo user's own settings, as the program reads them from the demo folder.
    app::IniUserSettings userSettings(app::demo::demoUserSettingsFile(folder),
                                      QStringLiteral("ADMIN"));
    core::Services lent = services.services();
    lent.settings = &userSettings;
    const auto ledger = [&services](data::Connection& c) {
        return std::make_shared<accounting::LedgerServices>(
            c, accounting::LedgerServices::Options{&services.clock, &services.message,
                                                   c.target().folder, c.target().baseName});
    };

    // The members register, as the shell hosts it.
    RoadShell shell;
    ui::CommandBand band;
    members::MemberWindowEnvironment memberEnv;
    memberEnv.conn = &conn;
    memberEnv.services = lent;
    memberEnv.band = &band;
    memberEnv.pickShell = &shell;
    memberEnv.accounting = [&ledger](data::Connection& c) { return ledger(c); };
    members::MembersForm members(memberEnv);
    members.resize(1280, 860);

    // The ticketing sheet under its navigator id; its member button brings the register up.
    activity::ActivityWindowFactory factory;
    activities::ticketing::registerTicketingWindows(
        [&factory](int id, activity::ActivityWindowFactory f) {
            if (id == 1009)
                factory = std::move(f);
        });
    ASSERT_TRUE(factory) << "no window under 1009";
    activity::ActivityWindowEnvironment env;
    env.conn = &conn;
    env.services = lent;
    env.session.band = &band;
    QStringList asked;
    env.askMember = [&](const QString& label) {
        asked << label;
        members.show();
        members.raise();
        QApplication::setActiveWindow(&members);
        members.sheet().onMenuRefresh();
        members.requestPick(label);
    };
    env.accounting = [&ledger](data::Connection& c) {
        auto books = ledger(c);
        return activity::WindowAccounting{books, books.get()};
    };
    std::unique_ptr<QWidget> window(factory(env, nullptr).widget);
    auto* form = window->findChild<activity::ActivitySheetForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->formName(), "frmBilletterie");
    shell.sheet.form = form;
    output::ScriptedFileChooser files;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("releve.pdf"));
    files.answer(pdf);
    form->setFileChooser(&files);
    window->resize(1280, 860);
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
    const int before = form->list()->list().recordCount();
    shot(*window, "road-1-list.png");

    const auto view = [form] { return form->pageView(1); };
    const auto item = [form](const char* key) {
        return &form->activityPanel().require(QString::fromLatin1(key));
    };
    const auto press = [&](const char* key, Qt::Key k) {
        activities::test::PanelKeys{view()}.press(QString::fromLatin1(key), k);
    };
    const auto choose = [&](const char* key, const QString& caption) {
        activities::test::PanelKeys{view()}.choose(QString::fromLatin1(key), caption);
    };
    const auto cost = [form](const char* key) {
        return form->controller().costsPanel().text(QString::fromLatin1(key));
    };
    const auto money = [](int euros) {
        return activity::currencyText(core::Money::fromUnits(euros));
    };

    // A new registration, dated today.
    form->sheet().onMenuAction(QStringLiteral("ID_Nouveau"));
    settle();
    ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 1);
    EXPECT_EQ(item("ACTIVITE_inscription")->text(), "15/03/2024");
    shot(*window, "road-2-new.png");

    // The member button brings the register up with the pick pending; the member is searched by
    // name and Enter hands the number back to the sheet.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                      view()->buttonRect(item("ACTIVITE_matricule")).center());
    settle();
    ASSERT_EQ(asked, QStringList({"Billetterie"}));
    ASSERT_TRUE(members.isVisible());
    members.searchField()->setFocus();
    QTest::keyClicks(members.searchField(), "BERNARD");
    settle();
    shot(members, "road-3-register.png");
    QTest::keyClick(members.searchField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(members.list()->commands().pendingPick().isEmpty());
    EXPECT_EQ(shell.selected, QList<int>({1009})) << "the sheet comes back";
    EXPECT_EQ(item("ACTIVITE_matricule")->text(), "0002");
    EXPECT_EQ(form->controller().registration().participants.size(), 3) << "the household";
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    shot(*window, "road-4-member.png");

    // The establishment and the show; the member's own tick prices one adult ticket.
    choose("ACTIVITE_id", QString::fromUtf8("Théâtre du Capitole"));
    choose("ADULTE_formule1", QStringLiteral("Casse-Noisette"));
    press("AD_check1", Qt::Key_Space);
    EXPECT_TRUE(item("AD_check1")->isChecked());
    EXPECT_EQ(cost("TOTAL_total"), money(48));
    EXPECT_EQ(cost("TOTAL_ce"), money(20));
    EXPECT_EQ(cost("TOTAL_famille"), money(28));
    // Accepted, the registration is due: the family owes its share.
    choose("ACCORD_etat", QString::fromUtf8("Accepté"));
    EXPECT_EQ(form->controller().balance(), core::Money::fromUnits(28));
    shot(*window, "road-5-priced.png");

    // The save goes back to the list with the new row, its invoice posted in the demo's books.
    form->sheet().onMenuAction(QStringLiteral("ID_Enregistrer"));
    settle();
    ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 0)
        << qPrintable(services.message.lastText());
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    ASSERT_EQ(form->list()->list().recordCount(), before + 1);
    const qint64 enr =
        conn.scalar(QStringLiteral("SELECT MAX(Enr) FROM ACTIVITES WHERE ACTIVITE_table = ?"),
                    {QStringLiteral("Billetterie")})
            .toLongLong();
    EXPECT_EQ(
        conn.scalar(QStringLiteral("SELECT ACTIVITE_matricule FROM ACTIVITES WHERE Enr = ?"), {enr})
            .toString(),
        "0002");
    // The demo user's list shows the show and the amounts of the new row, which is current.
    const ui::GroupedList& rows = form->list()->list();
    ASSERT_GE(rows.currentRow(), 0);
    EXPECT_EQ(rows.rowKey(rows.currentRow()), enr);
    EXPECT_EQ(rows.cellText(rows.currentRow(), rows.columnIndex(QStringLiteral("Spectacle"))),
              "Casse-Noisette");
    EXPECT_EQ(
        rows.cellText(rows.currentRow(), rows.columnIndex(QString::fromUtf8("Coût adhérent"))),
        money(28));
    shot(*window, "road-6-saved.png");

    // The statement of the saved registration in the preview, then as a PDF.
    form->list()->selectRowByKey(enr);
    settle();
    form->sheet().onMenuAction(QString::fromUtf8("ID_Aperçu"));
    settle();
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 2) << "the preview tab";
    EXPECT_EQ(form->preview()->pageCount(), 1);
    shot(*window, "road-7-preview.png");
    form->sheet().onMenuAction(QStringLiteral("ID_Pdf"));
    ASSERT_EQ(form->lastPdf(), pdf);
    const QString text = output::test::pdfText(pdf);
    // The page is dated by the day the sheet works in, as the registration was.
    for (const QString& expected :
         {QStringLiteral("BERNARD"), QStringLiteral("Casse-Noisette"),
          QString::fromUtf8("Théâtre du Capitole"), QStringLiteral("Participants"),
          QStringLiteral("15 03 2024"), QStringLiteral("10:00:00")})
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(text);

    // The close item of the list bar asks the shell to unload the window.
    bool unloaded = false;
    QObject::connect(&form->sheet(), &ui::SheetBase::unloadRequested, [&] { unloaded = true; });
    form->sideBar(0).userClick(&form->sideBar(0).require(QStringLiteral("ID_Unload")));
    settle();
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
}

}  // namespace
