// The member query, the statistics with their chart and the members' history on screen, on the
// demonstration folder: driven by keys and clicks, photographed, the chart's preview read back
// from its PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/demo/demo_data.h"
#include "core/services/fake_services.h"
#include "data/connection.h"
#include "members/windows/field_tool_bar.h"
#include "members/windows/history_window.h"
#include "members/windows/requetes_window.h"
#include "members/windows/statistics_chart_view.h"
#include "members/windows/statistics_window.h"
#include "output/document_layout.h"
#include "output/document_render.h"
#include "output/file_dialogs.h"
#include "output/letter_templates.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/email_dialog.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/band_view.h"

#include <QChart>

using namespace qm;
using namespace qm::members;

namespace {

using qm::test::screenshotPath;

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Clicks the button that draws a bar's item.
void clickItem(QWidget& window, const char* barName, const QString& key) {
    auto* bar = window.findChild<FieldToolBar*>(QString::fromUtf8(barName));
    ASSERT_NE(bar, nullptr) << barName;
    QAction* action = bar->bandActions()->action(key);
    ASSERT_NE(action, nullptr) << qPrintable(key);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    ASSERT_NE(button, nullptr) << qPrintable(key);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

// Types a text into a bar's field and presses Enter.
void typeInto(QWidget& window, const QString& field, const QString& text) {
    auto* edit = window.findChild<ItemField*>(field);
    ASSERT_NE(edit, nullptr) << qPrintable(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
}

class QueriesWindowsDemo : public ::testing::Test {
protected:
    void SetUp() override {
        folder = QDir(dir.path()).filePath("demo");
        const app::demo::DemoResult made = app::demo::buildDemoData(folder, services.clock.today());
        ASSERT_TRUE(made.ok) << qPrintable(made.message);
        conn = data::Connection::open(data::DataTarget::from(folder));
        env.conn = conn.get();
        env.services = services.services();
        env.band = &band;
        env.statusBar = &status;
        env.dataFolder = folder;
    }
    int year() const { return services.clock.today().year(); }
    QString yearStart() const { return QStringLiteral("01/01/%1").arg(year()); }
    QString yearEnd() const { return QStringLiteral("31/12/%1").arg(year()); }
    int registrations() {
        // The demo's refunds and sales wait in the batch sheets; the statistics list the rest.
        return conn
            ->scalar(QStringLiteral(
                "SELECT COUNT(*) FROM ACTIVITES WHERE ACTIVITE_table NOT IN ('REMBT', 'VENTES')"))
            .toInt();
    }

    QTemporaryDir dir;
    QString folder;
    core::FakeServices services;
    std::unique_ptr<data::Connection> conn;
    ui::CommandBand band;
    ui::StatusBarModel status;
    MemberWindowEnvironment env;
};

TEST_F(QueriesWindowsDemo, StatisticsListChartAndItsPreviewAsPdf) {
    StatisticsWindow w(env);
    w.resize(1280, 800);
    w.show();
    settle();
    EXPECT_EQ(status.openModules(), 1);
    EXPECT_EQ(w.list()->list().recordCount(), 0);
    typeInto(w, "date_debut", yearStart());
    typeInto(w, "date_fin", yearEnd());
    // Each commission's box runs the query.
    clickItem(w, "SmartUI1_1", "option0");
    const int culture = w.list()->list().recordCount();
    EXPECT_GT(culture, 0);
    clickItem(w, "SmartUI1_1", "option1");
    EXPECT_EQ(w.list()->list().recordCount(), registrations());
    EXPECT_TRUE(band.isOffered(QString::fromUtf8("ID_Aperçu")));
    // A column entry is stored for the user and shows its column.
    auto* bar0 = w.findChild<FieldToolBar*>("SmartUI1_0");
    QAction* adults = bar0->bandActions()->action(QStringLiteral("Adultes"));
    ASSERT_NE(adults, nullptr);
    adults->trigger();
    settle();
    EXPECT_EQ(services.settings.value(QStringLiteral("Statistiques"), QStringLiteral("Adultes")),
              "-1");
    const ui::GroupedList& grid = w.list()->list();
    EXPECT_TRUE(grid.isColumnShown(grid.columnIndex(QStringLiteral("Adultes"))));
    EXPECT_FALSE(grid.isColumnShown(grid.columnIndex(QStringLiteral("Invités"))));
    ASSERT_TRUE(w.grab().save(screenshotPath("statistics_list.png")));

    clickItem(w, "SmartUI1_0", QStringLiteral("Graphique"));
    EXPECT_EQ(w.tabs()->currentIndex(), 2);
    const statistics::ChartData& chart = w.chart()->data();
    ASSERT_EQ(chart.categories.size(), 2);
    EXPECT_EQ(chart.categories[0].name, QStringLiteral("Culture"));
    EXPECT_EQ(chart.categories[0].shareHundredths + chart.categories[1].shareHundredths, 10000);
    EXPECT_FALSE(w.chart()->chart()->series().isEmpty());
    ASSERT_TRUE(w.grab().save(screenshotPath("statistics_chart.png")));
    // The pie draws without reading the list again.
    w.chartBar().setValue(QStringLiteral("ID_type_graphique"), QStringLiteral("Secteurs en 2D"),
                          ui::Origin::User);
    settle();
    EXPECT_EQ(w.chart()->chartType(), 14);
    ASSERT_TRUE(w.grab().save(screenshotPath("statistics_pie.png")));

    // The chart's preview: the chart drawn as a picture under the period's title.
    w.sheet().onMenuAction(QString::fromUtf8("ID_Aperçu"));
    EXPECT_EQ(w.tabs()->currentIndex(), 1);
    ASSERT_NE(w.preview()->documentLayout(), nullptr);
    const QString pdf = QDir(dir.path()).filePath("chart.pdf");
    QString error;
    ASSERT_TRUE(output::writePdf(*w.preview()->documentLayout(), pdf, &error)) << qPrintable(error);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(read.contains(QStringLiteral("Statistiques"))) << qPrintable(read);
    EXPECT_TRUE(read.contains(QStringLiteral("du ") + yearStart())) << qPrintable(read);
    // The picture is the chart: not a blank page.
    const QImage page = output::renderPage(*w.preview()->documentLayout(), 0, 48);
    int dark = 0;
    for (int y = page.height() / 5; y < page.height() * 3 / 5; ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 200;
    EXPECT_GT(dark, 500);
    ASSERT_TRUE(w.grab().save(screenshotPath("statistics_preview.png")));
    // Closing that preview goes back to the chart.
    w.sheet().onMenuAction(QStringLiteral("ID_Fermer"));
    EXPECT_EQ(w.tabs()->currentIndex(), 2);
}

TEST_F(QueriesWindowsDemo, HistoryOfTheRegisterRowKeepsItsMember) {
    const QString first =
        conn->scalar(QStringLiteral("SELECT MIN(ACTIVITE_matricule) FROM ACTIVITES")).toString();
    const QString other =
        conn->scalar(QStringLiteral("SELECT MAX(ACTIVITE_matricule) FROM ACTIVITES")).toString();
    ASSERT_NE(first, other);
    auto keyOf = [this](const QString& number) {
        return conn->scalar(QStringLiteral("SELECT Enr FROM OD WHERE OD_matricule = ?"), {number})
            .toLongLong();
    };
    qint64 current = keyOf(first);
    HistoryWindow w(env, [&] { return history::historyMemberOfRow(*conn, current); });
    w.resize(1280, 700);
    w.show();
    settle();
    typeInto(w, "date_debut", yearStart());
    typeInto(w, "date_fin", yearEnd());
    const int rows =
        conn->scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE ACTIVITE_matricule = ? "
                                    "AND ACTIVITE_table NOT IN ('REMBT', 'VENTES')"),
                     {first})
            .toInt();
    EXPECT_EQ(w.list()->list().recordCount(), rows);
    EXPECT_TRUE(w.memberLabel()->text().endsWith(QStringLiteral(" - ") + first));
    EXPECT_EQ(w.list()->list().data().columnCount(), 10);
    ASSERT_TRUE(w.grab().save(screenshotPath("history_list.png")));

    // The register moves on; the statement stays the member the grid shows.
    current = keyOf(other);
    w.sheet().onMenuAction(QString::fromUtf8("ID_Aperçu"));
    ASSERT_NE(w.preview()->documentLayout(), nullptr);
    EXPECT_TRUE(w.preview()->documentLayout()->document().blocks.size() > 0);
    const QString pdf = QDir(dir.path()).filePath("history.pdf");
    ASSERT_TRUE(output::writePdf(*w.preview()->documentLayout(), pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(read.contains(first)) << qPrintable(read);
    EXPECT_FALSE(read.contains(other)) << qPrintable(read);
    ASSERT_TRUE(w.grab().save(screenshotPath("history_statement.png")));
    // A refill reads the register again.
    w.sheet().onMenuAction(QStringLiteral("ID_Actualiser"));
    EXPECT_TRUE(w.memberLabel()->text().endsWith(QStringLiteral(" - ") + other));
}

TEST_F(QueriesWindowsDemo, MemberQueryResultWithSpouses) {
    RequetesWindow w(env);
    w.resize(1280, 800);
    w.show();
    settle();
    EXPECT_TRUE(band.isOffered(QString::fromUtf8("ID_Exécuter")));
    typeInto(w, "date_extraction", services.clock.today().toString(QStringLiteral("dd/MM/yyyy")));
    clickItem(w, "SmartUI1", QStringLiteral("CONJOINT"));
    EXPECT_TRUE(w.toolbar().isChecked(QStringLiteral("CONJOINT")));
    // Columns ticked in the menu are kept for the user and show in the result.
    auto* bar = w.findChild<FieldToolBar*>("SmartUI1");
    for (const char* column : {"Type", "Date de naissance", "Age"}) {
        QAction* entry = bar->bandActions()->action(QString::fromUtf8(column));
        ASSERT_NE(entry, nullptr) << column;
        entry->trigger();
    }
    EXPECT_EQ(services.settings.value(QString::fromUtf8("RequêteAD"), QStringLiteral("Age")), "-1");
    ASSERT_TRUE(w.grab().save(screenshotPath("query_criteria.png")));
    w.sheet().onMenuAction(QString::fromUtf8("ID_Exécuter"));
    ASSERT_TRUE(w.lastRun().has_value());
    EXPECT_EQ(w.tabs()->currentIndex(), 1);
    const int members = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM OD")).toInt();
    EXPECT_GT(w.list()->list().recordCount(), members);
    EXPECT_TRUE(band.isOffered(QString::fromUtf8("ID_Aperçu")));
    const ui::GroupedList& grid = w.list()->list();
    EXPECT_TRUE(grid.isColumnShown(grid.columnIndex(QStringLiteral("Age"))));
    EXPECT_FALSE(grid.isColumnShown(grid.columnIndex(QStringLiteral("Date entrée"))));
    ASSERT_TRUE(w.grab().save(screenshotPath("query_result.png")));
    w.sheet().onMenuAction(QString::fromUtf8("ID_Aperçu"));
    EXPECT_EQ(w.tabs()->currentIndex(), 2);
    EXPECT_GE(w.preview()->pageCount(), 1);
}

// The merge of the result: "Fiche", "Modèle" and "Word" wait for a run, the template comes from
// the chooser, the merge takes the run's kinds whatever the toolbar shows since, and in e-mail
// mode each member gets the letter of its lines through the e-mail dialog.
TEST_F(QueriesWindowsDemo, MemberQueryMergeAndMailing) {
    const QString model = QDir(dir.path()).filePath(QStringLiteral("Lettre.docx"));
    ASSERT_TRUE(output::test::makeDocx(
        model,
        "<w:p><w:r><w:t xml:space=\"preserve\">Rang </w:t></w:r>"
        "<w:fldSimple w:instr=\" MERGEFIELD rang \"><w:r><w:t>«rang»</w:t></w:r>"
        "</w:fldSimple></w:p>"));
    output::ScriptedFileChooser chooser;
    chooser.answer(model);
    env.files = &chooser;
    QStringList opened;
    env.openFile = [&](const QString& path) { opened << path; };
    RequetesWindow w(env);
    w.resize(1280, 800);
    w.show();
    settle();
    auto* outputBar = w.findChild<FieldToolBar*>("SmartUI3");
    ASSERT_NE(outputBar, nullptr);
    for (const QString key : {QStringLiteral("Word"), QStringLiteral("Fiche")})
        EXPECT_FALSE(outputBar->bandActions()->action(key)->isEnabled()) << qPrintable(key);
    auto* choose = w.findChild<QToolButton*>(QString::fromUtf8("ModèleChoix"));
    ASSERT_NE(choose, nullptr);
    EXPECT_FALSE(choose->isEnabled());

    typeInto(w, "date_extraction", services.clock.today().toString(QStringLiteral("dd/MM/yyyy")));
    w.sheet().onMenuAction(QString::fromUtf8("ID_Exécuter"));
    ASSERT_TRUE(w.lastRun().has_value());
    const int members = w.list()->list().recordCount();
    ASSERT_GT(members, 0);
    EXPECT_TRUE(outputBar->bandActions()->action(QStringLiteral("Word"))->isEnabled());
    QTest::mouseClick(choose, Qt::LeftButton);
    settle();
    EXPECT_EQ(w.outputBand().text(QString::fromUtf8("Modèle")), model);
    ASSERT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(chooser.requests()[0].filter,
              QString::fromUtf8("Modèles de lettre (*.dotx *.docx *.odt *.ott)"));

    // The toolbar now asks for spouses only: the merge keeps the run's members.
    w.sheet().onMenuAction(QStringLiteral("ID_Fermer"));
    clickItem(w, "SmartUI1", QStringLiteral("OD"));
    clickItem(w, "SmartUI1", QStringLiteral("CONJOINT"));
    clickItem(w, "SmartUI3", QStringLiteral("Word"));
    ASSERT_EQ(opened.size(), 1);
    const auto pages = output::test::docxParagraphs(opened[0]);
    int lines = 0;
    for (const auto& p : pages) {
        EXPECT_EQ(p.text, QStringLiteral("Rang 1"));
        ++lines;
    }
    EXPECT_EQ(lines, members);

    // E-mail mode: the dialog's text goes to every member with its letter attached.
    w.sheet().onMenuAction(QStringLiteral("ID_Fermer"));
    clickItem(w, "SmartUI1", QStringLiteral("OD"));
    clickItem(w, "SmartUI1", QStringLiteral("CONJOINT"));
    clickItem(w, "SmartUI1", QStringLiteral("Email"));
    w.sheet().onMenuAction(QString::fromUtf8("ID_Exécuter"));
    EXPECT_EQ(w.titleBar().item(QStringLiteral("TITRE"))->caption(),
              QStringLiteral("Objet du courriel :"));
    clickItem(w, "SmartUI3", QStringLiteral("Fiche"));
    typeInto(w, "TITRE", QStringLiteral("Arbre de Noel"));
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::EmailDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->textBox()->setFocus();
        QTest::keyClicks(dialog->textBox(), QStringLiteral("Bonjour"));
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        answered = true;
    });
    clickItem(w, "SmartUI3", QStringLiteral("Word"));
    EXPECT_TRUE(answered);
    const auto& sent = services.mail.sent();
    ASSERT_EQ(int(sent.size()), members);
    EXPECT_EQ(sent[0].body, QStringLiteral("Bonjour"));
    EXPECT_TRUE(sent[0].subject.endsWith(QStringLiteral(" - Arbre de Noel")));
    ASSERT_EQ(sent[0].attachments.size(), 1u);
    EXPECT_EQ(sent[0].attachments[0].name, QStringLiteral("Lettre.docx"));
    EXPECT_EQ(output::test::docxParagraphs(sent[0].attachments[0].filePath).size(), 1u);
    EXPECT_TRUE(services.message.lastText().startsWith(
        QStringLiteral("%1 courriels ont été envoyés.").arg(members)));
    EXPECT_EQ(opened.size(), 1);  // a mailing opens no document
}

}  // namespace
