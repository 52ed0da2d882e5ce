#pragma once

// An activity sheet on screen, driven as the user drives it: the keys on the record panel, the
// member handed back by the register, the drop-downs opened with F4 and clicked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "accounting/ledger_services.h"
#include "activities/activity_fixture.h"
#include "activities_windows/panel_keys.h"
#include "activity/member_pick_handback.h"
#include "activity/windows/activity_sheet_form.h"
#include "app/demo/demo_data.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/list/member_pick.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/panel_view/entry_list_popup.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::activities::test {

class SheetWindowTest : public ActivityDbTest {
protected:
    // The register's way back to the sheet, as the shell gives it.
    struct Shell : activity::PickShell {
        struct Sheet : activity::PickSheet {
            explicit Sheet(activity::ActivitySheetForm& f) : form(f) {}
            ui::SheetBase& sheet() override { return form.sheet(); }
            ui::Panel& recordPanel() override { return form.activityPanel(); }
            activity::ActivitySheetForm& form;
        };
        explicit Shell(activity::ActivitySheetForm& form) : sheet(form) {}
        activity::PickSheet* openSheet(const QString& name) override {
            return name == sheet.form.formName() ? &sheet : nullptr;
        }
        void selectNavigatorItem(int) override {}
        int selectedNavigatorId() const override { return 0; }
        void focusNavigator() override {}
        void focusSheet(activity::PickSheet&) override {}
        Sheet sheet;
    };

    void TearDown() override {
        form.reset();
        ActivityDbTest::TearDown();
    }

    // The sheet of the activity whose rules are registered under `code`, on the list.
    void openWindow(const QString& code) {
        sheetRules = activity::framework::makeSheetRules(code);
        ASSERT_TRUE(sheetRules);
        activity::WindowSession session;
        session.band = &band;
        form = std::make_unique<activity::ActivitySheetForm>(
            *ctx, *sheetRules, session, [this](const QString& label) { asked << label; }, &posting);
        form->resize(1280, 860);
        form->show();
        QApplication::setActiveWindow(form.get());
        settle();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static QString screenshotPath(const QString& name) { return qm::test::screenshotPath(name); }
    static QString money(const char* amount) {
        return activity::currencyText(core::Money::parse(QString::fromLatin1(amount)));
    }

    ui::PanelView* view() const { return form->pageView(1); }
    ui::PanelItem* item(const QString& key) const { return &form->activityPanel().require(key); }
    QString cost(const char* key) const {
        return form->controller().costsPanel().text(QString::fromLatin1(key));
    }
    PanelKeys keys() const { return {view()}; }
    void press(const QString& key, int qtKey) { keys().press(key, qtKey); }
    void choose(const QString& key, const QString& caption) { keys().choose(key, caption); }
    QStringList entries(const QString& key) { return keys().entries(key); }
    void type(const QString& key, const QString& text) { keys().type(key, text); }
    // A new registration for member M001, asked from the register by the member's button.
    void newRegistrationOfM001(const QString& pickLabel) {
        form->sheet().onMenuAction("ID_Nouveau");
        settle();
        keys().clickButton("ACTIVITE_matricule");
        ASSERT_EQ(asked, QStringList({pickLabel}));
        const ui::AskingSheet* asking = ui::findAskingSheet(pickLabel);
        ASSERT_NE(asking, nullptr);
        Shell shell(*form);
        const int shown = services.message.count();
        ASSERT_TRUE(activity::completeMemberPick(*ctx, shell, *asking, {"M001", "Paul", "DURAND"}));
        settle();
        ASSERT_EQ(item("ACTIVITE_matricule")->text(), "M001");
        // The household fits the sheet's rows: the pick tells nothing.
        ASSERT_EQ(services.message.count(), shown) << qPrintable(messages());
        ASSERT_FALSE(form->controller().registration().participants.isEmpty());
        ASSERT_EQ(form->activityPanel().numberedRows("AD_check").size(),
                  form->controller().registration().participants.size());
    }
    // Every message shown, one a line.
    QString messages() const {
        QStringList texts;
        for (const core::MsgRequest& r : services.message.requests()) texts << r.text;
        return texts.join(QLatin1Char('\n'));
    }
    // Opens the list's only registration.
    void openSaved(const char* mode) {
        ASSERT_EQ(form->list()->list().recordCount(), 1) << qPrintable(messages());
        form->list()->selectRowByKey(form->list()->list().rowKey(0));
        form->sheet().onMenuAction(mode);
        settle();
        ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 1) << mode;
    }

    ui::CommandBand band;
    QStringList asked;
    std::unique_ptr<activity::framework::SheetRules> sheetRules;
    std::unique_ptr<activity::ActivitySheetForm> form;
};

// The demonstration folder opened as the program opens a data folder, with the windows that the
// walk's activity registers by navigator id, the shell's command band and status bar, the
// register asked for members and the folder's own accounting.
class DemoWalkTest : public ::testing::Test {
protected:
    using AddWindow = std::function<void(int navigatorId, activity::ActivityWindowFactory)>;

    void SetUp() override {
        folder = QDir(dir.path()).filePath(QStringLiteral("demo"));
        const app::demo::DemoResult made = app::demo::buildDemoData(folder, services.clock.today());
        ASSERT_TRUE(made.ok) << qPrintable(made.message);
        conn = data::Connection::open(data::DataTarget::from(folder));
        env.conn = conn.get();
        env.services = services.services();
        env.session.band = &band;
        env.session.statusBar = &status;
        env.askMember = [this](const QString& label) { asked << label; };
        env.accounting = [this](data::Connection& c) {
            auto lent = std::make_shared<accounting::LedgerServices>(
                c, accounting::LedgerServices::Options{&services.clock, &services.message,
                                                       c.target().folder, c.target().baseName});
            return activity::WindowAccounting{lent, lent.get()};
        };
    }
    // The windows of an activity, as its registration function adds them.
    void addWindows(const std::function<void(const AddWindow&)>& registerWindows) {
        registerWindows(
            [this](int id, activity::ActivityWindowFactory f) { factories[id] = std::move(f); });
    }
    // The window of that navigator id, shown in place of the one before.
    QWidget* open(int navigatorId) {
        EXPECT_TRUE(factories.contains(navigatorId)) << navigatorId;
        hosted = factories[navigatorId](env, nullptr);
        window.reset(hosted.widget);
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
        return window.get();
    }
    // The activity sheet of the window open.
    activity::ActivitySheetForm* sheetForm() const {
        if (auto* form = qobject_cast<activity::ActivitySheetForm*>(window.get()))
            return form;
        return window->findChild<activity::ActivitySheetForm*>();
    }
    // Runs a command of the sheet as the command band sends it.
    static void run(activity::ActivitySheetForm& form, const QString& command) {
        form.sheet().onMenuAction(command);
        settle();
    }
    // Saves a screenshot of the window.
    void shot(const QString& name) const {
        ASSERT_TRUE(window->grab().save(qm::test::screenshotPath(name))) << qPrintable(name);
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    QVariant scalar(const char* sql, const QVariantList& binds = {}) const {
        return conn->scalar(QString::fromUtf8(sql), binds);
    }
    // Every message shown, one a line.
    QString messages() const {
        QStringList texts;
        for (const core::MsgRequest& r : services.message.requests()) texts << r.text;
        return texts.join(QLatin1Char('\n'));
    }

    QTemporaryDir dir;
    QString folder;
    core::FakeServices services;
    std::unique_ptr<data::Connection> conn;
    QHash<int, activity::ActivityWindowFactory> factories;
    activity::ActivityWindowEnvironment env;
    ui::CommandBand band;
    ui::StatusBarModel status;
    QStringList asked;
    activity::ActivityHostedWindow hosted;
    std::unique_ptr<QWidget> window;
};

}  // namespace qm::activities::test
