// The clubs of the sports licences on screen: the window found under its navigator id, a club
// typed with its rate and ceiling and saved, and the close item that asks before dropping an edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "activities/activity_fixture.h"
#include "activities/sports_licences/windows/licence_windows.h"
#include "activity/windows/product_settings_window.h"
#include "core/french_format.h"
#include "data/connection.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using core::MsgAnswer;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void keyText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

class LicenceSettingsWindowTest : public activities::test::ActivityDbTest {
protected:
    // The window the shell would make for the navigator item.
    void open() {
        activity::ActivityWindowFactory factory;
        activities::sports_licences::registerLicenceWindows(
            [&](int id, activity::ActivityWindowFactory f) {
                if (id == 4701)
                    factory = std::move(f);
            });
        ASSERT_TRUE(factory) << "no window under 4701";
        activity::ActivityWindowEnvironment env;
        env.conn = &db.conn();
        env.services = services.services();
        env.session.band = &band;
        env.session.statusBar = &status;
        hosted = factory(env, nullptr);
        window.reset(qobject_cast<activity::ProductSettingsWindow*>(hosted.widget));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), "frmLSParam");
        window->resize(900, 700);
        window->show();
        settle();
    }
    void run(const char* command) {
        window->sheet().onMenuAction(QString::fromUtf8(command));
        settle();
    }
    void type(const char* key, const QString& text) {
        ui::PanelView* view = window->productView();
        ASSERT_TRUE(view->editItem(&view->panel()->require(QString::fromUtf8(key)))) << key;
        auto* editor = qobject_cast<QLineEdit*>(view->activeEditor());
        ASSERT_NE(editor, nullptr) << key;
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        keyText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    void shoot(const QString& name) {
        QDir dir(QString::fromStdString(::testing::TempDir()));
        dir.mkpath(QStringLiteral("quilmera-ui"));
        window->grab().save(dir.filePath(QStringLiteral("quilmera-ui/") + name));
    }

    ui::CommandBand band;
    ui::StatusBarModel status;
    activity::ActivityHostedWindow hosted;
    std::unique_ptr<activity::ProductSettingsWindow> window;
};

TEST_P(LicenceSettingsWindowTest, ClubTypedAndSaved) {
    if (IsSkipped())
        return;
    open();
    run("ID_Nouveau");
    ASSERT_EQ(window->form().mode(), "ID_Nouveau");
    type("LS_etablissement", QString::fromUtf8("Judo club Léon"));
    type("LS_date_debut", "01092024");
    type("LS_participation", "50");
    type("LS_plafond", "100+20");
    EXPECT_TRUE(band.isEnabled("ID_Enregistrer"));
    shoot("licence-settings-sheet.png");
    run("ID_Enregistrer");
    EXPECT_FALSE(window->form().inEdit());
    EXPECT_EQ(scalar("SELECT LS_etablissement FROM LS").toString(),
              QString::fromUtf8("Judo club Léon"));
    EXPECT_NEAR(scalar("SELECT LS_participation FROM LS").toDouble(), 0.5, 1e-6);
    EXPECT_EQ(scalar("SELECT LS_plafond FROM LS").toLongLong(), 1200000);
    EXPECT_EQ(window->form().rows().rowCount(), 1);
    shoot("licence-settings-list.png");
}

TEST_P(LicenceSettingsWindowTest, CloseItemAsksBeforeDroppingAnEdit) {
    if (IsSkipped())
        return;
    const qint64 club =
        insert("LS", {{"LS_etablissement", "Tennis"}, {"LS_date_debut", QDate(2024, 1, 1)}});
    open();
    window->form().select(club);
    run("ID_Modifier");
    type("LS_etablissement", "Tennis club");
    bool unloaded = false;
    QObject::connect(&window->sheet(), &ui::SheetBase::unloadRequested, [&] { unloaded = true; });
    services.message.answer(MsgAnswer::Cancel);
    window->requestClose();
    EXPECT_EQ(services.message.lastText(), "Voulez-vous enregistrer les modifications ?");
    EXPECT_FALSE(unloaded);
    EXPECT_TRUE(window->form().inEdit());
    services.message.answer(MsgAnswer::No);
    window->requestClose();
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(scalar("SELECT LS_etablissement FROM LS").toString(), "Tennis");
}

QM_ON_EVERY_ENGINE(LicenceSettingsWindowTest);

}  // namespace
