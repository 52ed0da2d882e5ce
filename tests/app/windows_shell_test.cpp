#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>

#include "app/database_maintenance.h"
#include "app/dispatch.h"
#include "app/quit_protocol.h"
#include "app/windows/explorer.h"
#include "app/windows/login_window.h"
#include "app/windows/main_window.h"
#include "app/windows/pages.h"
#include "app/windows/small_dialogs.h"
#include "core/services/navigator.h"
#include "data/connection.h"
#include "data/instance_lock.h"
#include "data/schema/program_version.h"
#include "data/schema/upgrade.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/status_bar.h"
#include "windows_test_session.h"

using namespace qm::app;
using namespace qm::app::windows;
using qm::core::MsgAnswer;
using qm::test::ShellSession;

namespace {

// Screenshots of the windows, in the tests' temporary folder.
QString captureFolder() {
    const QString folder = QDir(QString::fromStdString(::testing::TempDir()))
                               .filePath(QStringLiteral("quilmera-captures"));
    QDir().mkpath(folder);
    return folder;
}

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A hosted form that records what reaches it; with its record in edit it answers the cancel
// question as the sheets do.
class RecordingForm : public qm::ui::SheetBase {
public:
    RecordingForm(ShellContext& context, const QString& caption) : ctx_(context) {
        setCaption(caption);
    }
    void onMenuAction(const QString& command, bool email) override {
        actions << command;
        emails << email;
        if (command == QLatin1String("ID_Annuler") &&
            panel.tag().toString() == QLatin1String("X")) {
            const CancelEditChoice c =
                askCancelEdit(*ctx_.messages, caption(), ctx_.messageSeconds(), ctx_.quit);
            if (c != CancelEditChoice::KeepEditing) {
                panel.setTag({});
                setMode(qm::ui::ListMode);
            }
        }
    }
    void onMenuRefresh() override { ++refreshes; }
    void startEditing() {
        setMode(qm::ui::SheetMode);
        panel.setTag(QStringLiteral("X"));
    }

    QStringList actions;
    QList<bool> emails;
    int refreshes = 0;
    qm::ui::Panel panel;

private:
    ShellContext& ctx_;
};

// Registers a recording form under a slot; `made` receives it when the window creates it.
void addRecordingForm(FormRegistry& registry, const FormSlot& slot, const QString& caption,
                      RecordingForm** made) {
    registry.add(slot, [caption, made](ShellContext& c, QWidget* parent) {
        auto* widget = new QWidget(parent);
        auto* form = new RecordingForm(c, caption);
        form->setParent(widget);
        *made = form;
        return HostedForm{widget, form, &form->panel};
    });
}

}  // namespace

TEST(WindowsLogin, RefusesAWrongPasswordThenLogsIn) {
    ShellSession s;
    LoginWindow w(
        s.start.settings, QStringLiteral("POSTE1"), QStringLiteral("admin"),
        [&s](const QString& l, const QString& p) { return checkLogin(*s.start.connection, l, p); },
        s.messages);
    EXPECT_TRUE(w.identityLabel()->text().startsWith(QStringLiteral("CSE de démonstration\n")));
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Login Quilmera ")));
    w.show();
    settle();
    EXPECT_TRUE(w.grab().save(QDir(captureFolder()).filePath(QStringLiteral("login.png"))));

    w.passwordEdit()->setText(QStringLiteral("faux"));
    EXPECT_FALSE(w.connectNow());
    ASSERT_EQ(s.messages.count(), 1);
    EXPECT_EQ(s.messages.requests().back().text, kLoginRefused);
    EXPECT_EQ(s.messages.requests().back().title, QStringLiteral("Login"));
    EXPECT_TRUE(w.connectButton()->isEnabled());
    EXPECT_EQ(w.loginEdit()->text(), QStringLiteral("admin"));

    w.passwordEdit()->setText(QStringLiteral("demo"));
    EXPECT_TRUE(w.connectNow());
    EXPECT_EQ(w.result().user.level, 3);
    EXPECT_EQ(w.result().user.login, QStringLiteral("ADMIN"));
}

struct LevelCase {
    const char* login;
    int level;
    QStringList groups;
    bool options;
    bool upgrade;
    bool macros;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.login;
}

class WindowsExplorer : public ::testing::TestWithParam<LevelCase> {};

TEST_P(WindowsExplorer, GroupsAndToolsFollowTheLevel) {
    const LevelCase& c = GetParam();
    ShellSession s;
    ASSERT_TRUE(s.login(QString::fromUtf8(c.login)));
    ASSERT_EQ(s.context.user.level, c.level);
    MainWindow& w = s.open();
    EXPECT_EQ(w.explorer()->groupKeys(), c.groups);
    EXPECT_EQ(w.explorer()->caption(), QStringLiteral("Utilisateur :  ") + s.context.user.name);

    qm::ui::Panel& band = w.menuBand();
    EXPECT_EQ(band.item(QStringLiteral("ID_Options"))->isEnabled(), c.options);
    EXPECT_EQ(band.item(QStringLiteral("ID_Accès"))->isEnabled(), c.options);
    EXPECT_EQ(band.item(QStringLiteral("ID_UpdateMde"))->isVisible(), c.upgrade);
    EXPECT_EQ(band.item(QStringLiteral("VBA_macros"))->isEnabled(), c.macros);
    EXPECT_FALSE(band.item(QStringLiteral("ID_Aide"))->isVisible()) << "no help file";
    EXPECT_FALSE(band.item(QStringLiteral("ID_Restore"))->isVisible());

    // The demo users see ticketing among the modules, and the home page shows first; the
    // accounting user starts on the accounting year.
    bool ticketing = false;
    for (const auto& [text, id] : w.explorer()->itemsOf(QStringLiteral("Gestion")))
        ticketing = ticketing || (id == 1009 && text == QLatin1String("Billetterie"));
    EXPECT_EQ(ticketing, c.level != 15);
    EXPECT_EQ(w.explorer()->currentId(), c.level == 15 ? 6000 : 1);
    EXPECT_EQ(w.loadedForms().size(), 1);

    // A level without the tools cannot reach them by their keys either.
    if (!c.options) {
        w.ActiveApplication({}, QStringLiteral("ID_Options"));
        w.ActiveApplication({}, QStringLiteral("ID_Accès"));
        EXPECT_EQ(s.messages.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WindowsExplorer,
    ::testing::Values(LevelCase{"accueil", 1, {QStringLiteral("Gestion")}, false, false, false},
                      LevelCase{"admin",
                                3,
                                {QStringLiteral("Gestion"), QStringLiteral("Compta"),
                                 QStringLiteral("Paramétrage"), QStringLiteral("Tables")},
                                true,
                                true,
                                false},
                      LevelCase{"comptable", 15, {QStringLiteral("Compta")}, true, false, false}),
    [](const auto& info) { return std::to_string(info.param.level); });

TEST(WindowsExplorer, OpensEachGroupAndSavesScreenshots) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    MainWindow& w = s.open();
    w.show();
    settle();
    const QString folder = captureFolder();
    for (const QString& key : w.explorer()->groupKeys()) {
        w.explorer()->setCurrentGroup(key);
        QTreeWidget* tree = w.explorer()->tree(key);
        ASSERT_TRUE(tree);
        ASSERT_GT(tree->topLevelItemCount(), 0) << qPrintable(key);
        tree->setCurrentItem(tree->topLevelItem(0));
        settle();
        EXPECT_EQ(w.explorer()->currentGroupKey(), key);
        EXPECT_TRUE(w.explorer()->shownWindow()) << qPrintable(key);
        const QString file = QDir(folder).filePath(QStringLiteral("main-%1.png").arg(key));
        ASSERT_TRUE(w.grab().save(file)) << qPrintable(file);
        EXPECT_GT(QFileInfo(file).size(), 1000);
    }
    // Each group's page was opened once and stays loaded.
    EXPECT_EQ(w.loadedForms().size(), 4);
    EXPECT_EQ(w.loadedForms().first(), (FormSlot{1, {}}));
}

TEST(WindowsExplorer, ATourKeepsTheBandStillAndCountsWindowsOnly) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    FormRegistry registry;
    RecordingForm* ticketing = nullptr;
    addRecordingForm(registry, {1009, {}}, QStringLiteral("Billetterie"), &ticketing);
    MainWindow& w = s.open(&registry);
    w.resize(1024, 700);
    w.show();
    settle();
    auto* band = w.findChild<QToolBar*>(QStringLiteral("commandBand"));
    ASSERT_TRUE(band);
    const int bandHeight = band->height();
    const QPoint explorerAt = w.explorer()->mapTo(&w, QPoint(0, 0));

    // Every item of every group, pages, windows and items without a window alike.
    int visited = 0;
    for (const QString& key : w.explorer()->groupKeys())
        for (const auto& [text, id] : w.explorer()->itemsOf(key)) {
            w.ActiveApplication(id);
            settle();
            ++visited;
            EXPECT_EQ(band->height(), bandHeight) << qPrintable(text);
            EXPECT_EQ(w.explorer()->mapTo(&w, QPoint(0, 0)), explorerAt) << qPrintable(text);
        }
    EXPECT_GT(visited, 20);
    ASSERT_TRUE(ticketing);
    EXPECT_EQ(w.statusBarWidget()->model().openModules(), 0)
        << "the windows count themselves; pages and missing windows are none";
    qm::ui::PanelItem* list = w.menuBand().item(QStringLiteral("ID_Fenetre"));
    w.menuBand().userOpenMenu(list);
    QStringList captions;
    for (qm::ui::PanelItem* entry : list->subItems()) captions << entry->caption();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("  1 Accueil Quilmera"),
                                     QStringLiteral("  2 Billetterie")}));

    // A window that changes its commands by itself (its list double-clicked, its answer to the
    // quit) is followed by the band at once.
    w.ActiveApplication(1009);
    s.context.commands->enableItems({QStringLiteral("ID_Annuler")}, true);
    EXPECT_TRUE(w.commandBand().item(QStringLiteral("ID_Annuler"))->isVisible());
    s.context.commands->enableItems({QStringLiteral("ID_Annuler")}, false);
    EXPECT_FALSE(w.commandBand().item(QStringLiteral("ID_Annuler"))->isVisible());

    // The line counters are the list's of the page shown: another page clears them.
    const qm::ui::ListCounts counts{3, 1, 2};
    w.statusBarWidget()->model().showRecordCount(&counts);
    ASSERT_TRUE(w.statusBarWidget()->model().line().visible);
    w.ActiveApplication(1);
    EXPECT_FALSE(w.statusBarWidget()->model().line().visible);
}

TEST(WindowsDispatcher, RoutesRecordCommandsToTheSelectedForm) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    FormRegistry registry;
    RecordingForm* ticketing = nullptr;
    RecordingForm* members = nullptr;
    RecordingForm* payments = nullptr;
    addRecordingForm(registry, {1009, {}}, QStringLiteral("Billetterie"), &ticketing);
    addRecordingForm(registry, {100, QStringLiteral("Liste")}, QStringLiteral("Adhérents"),
                     &members);
    addRecordingForm(registry, {100, QStringLiteral("Règlements")},
                     QStringLiteral("Ventilation des règlements"), &payments);
    MainWindow& w = s.open(&registry);

    // On the home page a record command reaches nobody.
    w.ActiveApplication({}, QStringLiteral("ID_Nouveau"));
    EXPECT_FALSE(ticketing);

    // A navigator id selects its item and sends nothing, whatever the action says.
    w.ActiveApplication(QStringLiteral("1009"), QStringLiteral("ID_Nouveau"));
    ASSERT_TRUE(ticketing);
    EXPECT_EQ(w.explorer()->currentId(), 1009);
    EXPECT_EQ(ticketing->refreshes, 1);
    EXPECT_TRUE(ticketing->actions.isEmpty());

    w.ActiveApplication({}, QStringLiteral("ID_Nouveau"), true);
    w.ActiveApplication({}, QStringLiteral("id_enregistrer"));
    EXPECT_EQ(ticketing->actions,
              (QStringList{QStringLiteral("ID_Nouveau"), QStringLiteral("id_enregistrer")}));
    EXPECT_EQ(ticketing->emails, (QList<bool>{true, false}));
    // The main window's own commands are not the form's.
    w.ActiveApplication({}, QStringLiteral("ID_Inconnu"));
    EXPECT_EQ(ticketing->actions.size(), 2);

    // "Adhérents": the tab decides which window takes the command.
    w.ActiveApplication(100);
    ASSERT_TRUE(members);
    w.explorer()->setSelectedTab(QStringLiteral("Règlements"));
    ASSERT_TRUE(payments);
    EXPECT_EQ(payments->actions, QStringList{QStringLiteral("ID_Actualiser")})
        << "the payments tab refreshes through its command";
    w.ActiveApplication({}, QStringLiteral("ID_Enregistrer"));
    EXPECT_EQ(payments->actions.last(), QStringLiteral("ID_Enregistrer"));
    EXPECT_TRUE(members->actions.isEmpty());

    // The window list: the home page, then the forms in the order they were opened.
    qm::ui::PanelItem* list = w.menuBand().item(QStringLiteral("ID_Fenetre"));
    w.menuBand().userOpenMenu(list);
    QStringList captions;
    for (qm::ui::PanelItem* entry : list->subItems()) captions << entry->caption();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("  1 Accueil Quilmera"),
                           QStringLiteral("  2 Billetterie"), QStringLiteral("  3 Adhérents")}));
    EXPECT_TRUE(list->subItem(QStringLiteral("100"))->isChecked());
    w.menuBand().userClick(list->subItem(QStringLiteral("1009")));
    EXPECT_EQ(w.explorer()->currentId(), 1009);
}

TEST(WindowsDispatcher, AFormClosesItselfAndTheNavigatorGoesBack) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    FormRegistry registry;
    RecordingForm* ticketing = nullptr;
    RecordingForm* bodies = nullptr;
    addRecordingForm(registry, {1009, {}}, QStringLiteral("Billetterie"), &ticketing);
    addRecordingForm(registry, {5002, {}}, QStringLiteral("Organismes"), &bodies);
    MainWindow& w = s.open(&registry);
    w.ActiveApplication(1009);
    w.ActiveApplication(5002);
    ASSERT_TRUE(ticketing && bodies);
    const QPointer<QWidget> bodiesWindow = w.hostedForm({5002, {}})->widget;

    // In edit, the close waits for the input to end.
    bodies->startEditing();
    w.ActiveApplication({}, QStringLiteral("ID_Unload"));
    EXPECT_TRUE(bodiesWindow);
    EXPECT_EQ(s.messages.lastText(),
              QStringLiteral("Terminez d'abord la saisie en cours de « Organismes »."));
    bodies->panel.setTag({});

    // Asked by the form itself: it goes once its call returned; the previous window shows.
    bodies->requestUnload(5000);
    EXPECT_TRUE(bodiesWindow) << "not inside the form's own call";
    settle();
    EXPECT_FALSE(bodiesWindow);
    EXPECT_EQ(w.explorer()->currentId(), 1009);
    EXPECT_EQ(w.loadedForms().size(), 2);

    // The last window closed: the form's own fallback.
    ticketing->requestUnload(1);
    settle();
    EXPECT_EQ(w.explorer()->currentId(), 1);
    EXPECT_EQ(w.loadedForms().size(), 1);
    // Opened again, it is a new window.
    w.ActiveApplication(5002);
    EXPECT_TRUE(w.hostedForm({5002, {}}));
}

struct QuitCase {
    const char* name;
    QList<int> script;  // answers in order; 0: left to the countdown
    bool quits;
    bool formAsked;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowsQuit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(WindowsQuit, RunsTheQuitProtocolWithScriptedAnswers) {
    const QuitCase& c = GetParam();
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    FormRegistry registry;
    RecordingForm* ticketing = nullptr;
    addRecordingForm(registry, {1009, {}}, QStringLiteral("Billetterie"), &ticketing);
    MainWindow& w = s.open(&registry);
    w.ActiveApplication(1009);
    ASSERT_TRUE(ticketing);
    ticketing->startEditing();
    w.ActiveApplication(1);

    for (int a : c.script) {
        if (a == 0)
            s.messages.timeOut();
        else
            s.messages.answer(MsgAnswer(a));
    }
    w.ActiveApplication({}, QStringLiteral("ID_Quitter"));

    ASSERT_GE(s.messages.count(), 1);
    EXPECT_EQ(s.messages.requests().front().text, kQuitQuestion);
    EXPECT_EQ(s.messages.requests().front().title, QStringLiteral("Quitter Quilmera"));
    EXPECT_EQ(w.hasQuit(), c.quits);
    EXPECT_EQ(s.start.connection == nullptr, c.quits) << "the connection closes with the quit";
    if (!c.quits) {
        EXPECT_FALSE(s.context.quit.inProgress);
        EXPECT_TRUE(w.hostedForm({1009, {}}));
    }
    if (c.formAsked && !c.quits) {
        EXPECT_TRUE(ticketing->actions.contains(QStringLiteral("ID_Annuler")));
        EXPECT_EQ(w.explorer()->currentId(), 1009) << "the form in edit is brought forward";
    }
    if (!c.formAsked) {
        EXPECT_EQ(s.messages.count(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WindowsQuit,
    ::testing::Values(
        QuitCase{"No", {int(MsgAnswer::No)}, false, false},
        QuitCase{"YesThenCountdown", {int(MsgAnswer::Yes), 0}, true, true},
        QuitCase{"YesThenUserNo", {int(MsgAnswer::Yes), int(MsgAnswer::No)}, false, true},
        QuitCase{"YesThenCancel", {int(MsgAnswer::Yes), int(MsgAnswer::Cancel)}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsQuit, IdleCountdownQuitsAndInputRestartsIt) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    s.start.connection->exec(QStringLiteral("UPDATE LICENCE SET TIMEOUT = ?"), {1});
    MainWindow& w = s.open();
    ASSERT_TRUE(w.isIdleTimerActive());
    const auto shown = [&w] { return w.statusBarWidget()->model().idleCountdown().caption; };
    EXPECT_EQ(shown(), QStringLiteral(" 1 "));
    w.idleTick();
    EXPECT_EQ(shown(), QStringLiteral(" 0 "));
    EXPECT_EQ(w.statusBarWidget()->toolTip(),
              QStringLiteral("L'application sera automatiquement terminée dans 0 minute"));

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&w, &key);
    EXPECT_EQ(shown(), QStringLiteral(" 1 "));

    w.idleTick();
    EXPECT_EQ(s.messages.count(), 0);
    w.idleTick();  // below zero: the quit question, left to its countdown (Yes)
    ASSERT_EQ(s.messages.count(), 1);
    EXPECT_EQ(s.messages.requests().front().defaultAnswer, MsgAnswer::Yes);
    EXPECT_TRUE(w.hasQuit());
}

TEST(WindowsQuit, PositionIsSavedInTheNormalStateOnly) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    MainWindow& w = s.open();
    w.setGeometry(40, 60, 900, 600);
    w.show();
    settle();
    s.messages.answer(MsgAnswer::Yes);
    w.ActiveApplication({}, QStringLiteral("ID_Quitter"));
    ASSERT_TRUE(w.hasQuit());
    const WindowPosition p = readWindowPosition(*s.userSettings);
    EXPECT_EQ(p.width, w.width());
    EXPECT_EQ(p.height, w.height());
    EXPECT_FALSE(p.maximised());
}

struct SchemaCase {
    const char* login;
    const char* stored;
    QList<int> script;
    bool goesOn;
    bool upgraded;
};

void PrintTo(const SchemaCase& c, std::ostream* os) {
    *os << c.login << " " << c.stored;
}

class WindowsSchema : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(WindowsSchema, UpgradeIsOfferedAtLoginByLevel) {
    const SchemaCase& c = GetParam();
    ShellSession s;
    s.start.connection->exec(QStringLiteral("UPDATE LICENCE SET QMR_version = ?"),
                             {QString::fromUtf8(c.stored)});
    ASSERT_TRUE(s.login(QString::fromUtf8(c.login)));
    s.context.connection = &s.start.connection;
    s.context.messages = &s.messages;
    for (int a : c.script) s.messages.answer(MsgAnswer(a));
    EXPECT_EQ(checkSchemaAtLogin(s.context), c.goesOn);
    EXPECT_EQ(qm::data::schemaState(*s.start.connection) == qm::data::SchemaState::Current,
              c.upgraded);
    if (!c.script.isEmpty()) {
        EXPECT_EQ(s.messages.requests().front().text, kUpgradeQuestion);
        EXPECT_EQ(s.messages.requests().front().title,
                  QStringLiteral("Mise à niveau %1 des bases de données")
                      .arg(qm::data::ProgramVersion::running().text()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WindowsSchema,
    ::testing::Values(SchemaCase{"admin", "0.0.1", {int(MsgAnswer::Yes)}, true, true},
                      SchemaCase{"gestion", "0.0.1", {int(MsgAnswer::No)}, true, false},
                      SchemaCase{"accueil", "0.0.1", {}, true, false},
                      SchemaCase{"admin", "99.0.0", {}, false, false}),
    [](const auto& info) {
        return std::string(info.param.login) + "_" + std::to_string(info.index);
    });

TEST(WindowsPages, TilesNavigateAndQuitGoesThroughTheDispatcher) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    FormRegistry registry;
    RecordingForm* ticketing = nullptr;
    addRecordingForm(registry, {1009, {}}, QStringLiteral("Billetterie"), &ticketing);
    MainWindow& w = s.open(&registry);
    auto* home = qobject_cast<PageForm*>(w.hostedForm({1, {}})->sheet);
    ASSERT_TRUE(home);
    qm::ui::Panel* tiles = &home->panel();

    tiles->userClick(tiles->item(QStringLiteral("1000")));
    EXPECT_EQ(w.explorer()->currentId(), 1000);
    HostedForm* modules = w.hostedForm({1000, {}});
    ASSERT_TRUE(modules);
    auto* modulesPage = qobject_cast<PageForm*>(modules->sheet);
    ASSERT_TRUE(modulesPage);
    qm::ui::Panel* page = &modulesPage->panel();
    // Only the modules the user has switched on show.
    EXPECT_TRUE(page->item(QStringLiteral("1009"))->isVisible());
    EXPECT_FALSE(page->item(QStringLiteral("1002"))->isVisible());
    page->userClick(page->item(QStringLiteral("1009")));
    EXPECT_EQ(w.explorer()->currentId(), 1009);
    ASSERT_TRUE(ticketing);

    // The logic reaches the open forms by name and their record items by key.
    ticketing->setObjectName(QStringLiteral("frmBilletterie"));
    ticketing->panel.add(qm::ui::ItemType::Text, QStringLiteral("ACTIVITE_matricule"))
        ->setValue(QStringLiteral("0001"));
    ASSERT_TRUE(s.context.navigator);
    EXPECT_TRUE(s.context.navigator->isFormOpen(QStringLiteral("frmbilletterie")));
    EXPECT_EQ(s.context.navigator->formValue(QStringLiteral("frmBilletterie"),
                                             QStringLiteral("ACTIVITE_matricule")),
              QVariant(QStringLiteral("0001")));
    EXPECT_FALSE(s.context.navigator->isFormOpen(QStringLiteral("frmOD")));

    s.messages.answer(MsgAnswer::No);
    tiles->userClick(tiles->item(QStringLiteral("ID_Quitter")));
    EXPECT_EQ(s.messages.lastText(), kQuitQuestion);
    EXPECT_FALSE(w.hasQuit());
}

// The pointer moved over a widget, as the window system reports it.
void pointTo(QWidget* widget, const QPoint& at) {
    QWidget* window = widget->window();
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, at));
    settle();
}

// An RTF file as a word processor writes it: accents as escapes, bold and italic runs.
void writeRtf(const QString& path, const QByteArray& body) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n\\f0\\fs22 " +
            body + "\\par\n}\n");
}

TEST(WindowsPages, ModulesPageShowsTheDescriptionUnderThePointer) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    const QString rtf = s.folder.file(QStringLiteral("descriptions"));
    ASSERT_TRUE(QDir().mkpath(rtf));
    writeRtf(QDir(rtf).filePath(QStringLiteral("Billetterie.rtf")),
             "{\\b Billetterie} : vente de places de spectacle \\'e0 tarif r\\'e9duit.\\par "
             "{\\i Les places sont num\\'e9rot\\'e9es.}");
    writeRtf(QDir(rtf).filePath(QString::fromUtf8("Modèle.rtf")), "Description du module.");
    MainWindow& w = s.open();
    s.context.settings.set(QStringLiteral("RTF"), rtf);
    w.show();
    w.ActiveApplication(1000);
    settle();
    auto* page = qobject_cast<PageForm*>(w.hostedForm({1000, {}})->sheet);
    ASSERT_TRUE(page);
    QTextBrowser* box = page->descriptionBox();
    ASSERT_TRUE(box);
    auto* view = page->widget()->findChild<qm::ui::PanelView*>(QStringLiteral("pagePanel"));
    ASSERT_TRUE(view);

    // The pointer onto " Billetterie".
    qm::ui::PanelItem* ticketing = page->panel().item(QStringLiteral("1009"));
    ASSERT_TRUE(ticketing->isVisible());
    pointTo(view->viewport(), view->captionRect(ticketing).center());
    EXPECT_EQ(page->descriptionFile(), QDir(rtf).filePath(QStringLiteral("Billetterie.rtf")));
    EXPECT_TRUE(box->toPlainText().contains(
        QStringLiteral("Billetterie : vente de places de spectacle à tarif réduit.")))
        << qPrintable(box->toPlainText());
    EXPECT_TRUE(box->toHtml().contains(QStringLiteral("font-weight:700")));
    EXPECT_TRUE(w.grab().save(QDir(captureFolder()).filePath(QStringLiteral("modules.png"))));

    // A module without a description shows none; a double click makes it from the model file
    // and opens it.
    QStringList opened;
    page->setFileOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    qm::ui::PanelItem* close = page->panel().item(QStringLiteral("1"));
    pointTo(view->viewport(), view->captionRect(close).center());
    const QString closeFile = QDir(rtf).filePath(QStringLiteral("Fermer.rtf"));
    EXPECT_EQ(page->descriptionFile(), closeFile);
    EXPECT_TRUE(box->toPlainText().trimmed().isEmpty());
    QTest::mouseDClick(box->viewport(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{closeFile});
    EXPECT_TRUE(QFile::exists(closeFile));

    // Without the model file there is nothing to open.
    QFile::remove(QDir(rtf).filePath(QString::fromUtf8("Modèle.rtf")));
    page->showDescription(page->panel().item(QStringLiteral("1016")));
    EXPECT_FALSE(page->editDescription());
    EXPECT_EQ(opened.size(), 1);
}

TEST(WindowsPages, HomePageNamesBothWordProcessors) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    MainWindow& w = s.open();
    auto* home = qobject_cast<PageForm*>(w.hostedForm({1, {}})->sheet);
    ASSERT_TRUE(home);
    QStringList captions;
    for (qm::ui::PanelItem* item : home->panel().items()) captions << item->caption();
    const QString all = captions.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("modèles personnalisés Word ou LibreOffice.")));
    EXPECT_FALSE(all.contains(QStringLiteral("Microsoft")));
}

TEST(WindowsTools, BackupAsksForItsFolderAndReportsSuccessAsInformation) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    s.open();
    ASSERT_TRUE(s.start.instanceLock);
    DatabaseMaintenance maintenance(s.start.connection, *s.start.instanceLock);
    BackupDialog dialog(s.context, maintenance, false);

    // "Sauvegarder" without a folder says so and does nothing.
    dialog.run();
    ASSERT_EQ(s.messages.count(), 1);
    EXPECT_EQ(s.messages.lastText(), QStringLiteral("Indiquez le dossier de la sauvegarde."));
    EXPECT_FALSE(s.messages.requests().back().success);

    const QString target = s.folder.file(QStringLiteral("sauvegardes"));
    ASSERT_TRUE(QDir().mkpath(target));
    QTest::keyClicks(dialog.folderEdit(), target);
    dialog.run();
    ASSERT_EQ(s.messages.count(), 2);
    EXPECT_TRUE(s.messages.lastText().startsWith(QStringLiteral("La sauvegarde des données")))
        << qPrintable(s.messages.lastText());
    EXPECT_TRUE(s.messages.requests().back().success) << "a report of work done";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(WindowsTools, CompactionRunsForAdministratorsOnly) {
    {
        ShellSession s;
        ASSERT_TRUE(s.login(QStringLiteral("accueil")));
        MainWindow& w = s.open();
        EXPECT_FALSE(w.menuBand().item(QStringLiteral("ID_Compactage"))->isEnabled());
        w.ActiveApplication({}, QStringLiteral("ID_Compactage"));
        EXPECT_EQ(s.messages.count(), 0);
    }
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    MainWindow& w = s.open();
    qm::data::Connection* before = s.start.connection.get();
    w.ActiveApplication({}, QStringLiteral("ID_Compactage"));
    ASSERT_EQ(s.messages.count(), 1);
    EXPECT_TRUE(
        s.messages.lastText().startsWith(QStringLiteral("Le compactage des données est "
                                                        "terminé !")))
        << qPrintable(s.messages.lastText());
    EXPECT_EQ(s.messages.requests().back().title, QStringLiteral("Bases de données Quilmera"));
    EXPECT_TRUE(s.messages.requests().back().success) << "a report of work done";
    // The files are compacted in place: the run goes on over the same connection.
    EXPECT_EQ(s.start.connection.get(), before);
    EXPECT_EQ(s.context.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OD")).toInt(), 8);
}

TEST(WindowsTools, OutsideProgramsShowOnlyWhenNamed) {
    ShellSession s;
    ASSERT_TRUE(s.login(QStringLiteral("admin")));
    {
        MainWindow& w = s.open();
        EXPECT_FALSE(w.commandBand().item(QStringLiteral("Calculatrice"))->isVisible());
        EXPECT_FALSE(w.menuBand().item(QStringLiteral("Xml"))->isVisible());
    }
    s.window.reset();
    s.context.programs.calculator = QStringLiteral("true --calculatrice");
    s.context.programs.xml = QStringLiteral("true");
    MainWindow& w = s.open();
    qm::ui::PanelItem* calculator = w.commandBand().item(QStringLiteral("Calculatrice"));
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_TRUE(w.menuBand().item(QStringLiteral("Xml"))->isVisible());
    w.commandBand().userClick(calculator);
    EXPECT_FALSE(calculator->isChecked()) << "the button does not stay pressed";
}
