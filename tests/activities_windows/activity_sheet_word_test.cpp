// The activity sheet's refusals of bad input, and the merge of the selected registrations into a
// word-processor template from the merge bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "activities/activity_fixture.h"
#include "activities_windows/list_bar_clicks.h"
#include "activity/windows/activity_sheet_form.h"
#include "output/file_dialogs.h"
#include "output/letter_templates.h"
#include "output/merge_data.h"
#include "output/merge_service.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/panel/input_checks.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using namespace qm::activity::test;
using activity::ActivitySheetForm;

namespace {

class ActivitySheetWindowInput : public activities::test::ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath("out"));
        rules = activity::framework::makeSheetRules(QStringLiteral("Billetterie"));
        activity::WindowSession session;
        session.band = &band;
        form = std::make_unique<ActivitySheetForm>(*ctx, *rules, session, nullptr, &posting);
        form->setFileChooser(&files);
        form->setDataFolder(folder.filePath("data"));
        form->setMergeOutput(folder.filePath("out"), [this](const QString& p) { opened << p; });
        form->resize(1280, 860);
        form->show();
        QApplication::setActiveWindow(form.get());
        settleBars();
    }
    void TearDown() override {
        form.reset();
        ActivityDbTest::TearDown();
    }

    ui::PanelView* view() const { return form->pageView(1); }
    ui::PanelItem* item(const char* key) const { return &form->activityPanel().require(key); }
    // Opens the item's editor with F2 and types `text` over its value, then Return.
    QWidget* type(const char* key, const char* text) {
        view()->setCurrentIndex(view()->indexOf(item(key)));
        QTest::keyClick(view(), Qt::Key_F2);
        settleBars();
        QWidget* editor = view()->activeEditor();
        if (!editor)
            return nullptr;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settleBars();
        return view()->activeEditor();
    }
    qint64 registration(const QString& member, qint64 show, int state, int family, int council) {
        QVariantMap v{{"ACTIVITE_table", "Billetterie"},
                      {"ACTIVITE_matricule", member},
                      {"ACTIVITE_id", theatre},
                      {"ACTIVITE_inscription", QDate(2024, 3, 14)},
                      {"ACCORD_etat", state},
                      {"ACCORD_date", QDate(2024, 3, 20)},
                      {"TOTAL_famille", family},
                      {"TOTAL_ce", council},
                      {"TOTAL_total", family + council}};
        if (show)
            v.insert("ADULTE_formule1", show);
        return insert("ACTIVITES", v);
    }

    QTemporaryDir folder;
    ui::CommandBand band;
    output::ScriptedFileChooser files;
    QStringList opened;
    std::unique_ptr<ActivitySheetForm> form;
};

TEST_P(ActivitySheetWindowInput, RefusedInputSaysWhyUnderTheWindowCaption) {
    form->sheet().onMenuAction("ID_Nouveau");
    settleBars();
    ASSERT_TRUE(form->takePickedMember("M001"));
    settleBars();
    // The member goes: his row opens on its ticket count.
    view()->setCurrentIndex(view()->indexOf(item("AD_check1")));
    QTest::keyClick(view(), Qt::Key_Space);
    settleBars();
    ASSERT_TRUE(item("AD_nombre1")->isDisplayed());
    struct Case {
        const char* key;
        const char* typed;
        QString reason;
    };
    const Case cases[] = {
        {"ACTIVITE_inscription", "31/02/2024", ui::refusedDateText()},
        {"ACTIVITE_inscription", "demain", ui::refusedDateText()},
        {"AD_nombre1", "deux", ui::refusedNumberText()},
    };
    for (const Case& c : cases) {
        services.message.clear();
        const QString before = item(c.key)->text();
        QWidget* still = type(c.key, c.typed);
        ASSERT_EQ(services.message.count(), 1) << c.key << " " << c.typed;
        EXPECT_EQ(services.message.requests().back().text, c.reason);
        EXPECT_EQ(services.message.requests().back().title, "Billetterie");
        EXPECT_NE(still, nullptr) << "the editor stays open on " << c.key;
        if (still)
            QTest::keyClick(still, Qt::Key_Escape);
        settleBars();
        EXPECT_EQ(item(c.key)->text(), before) << "nothing taken from " << c.typed;
    }
    // A good value goes through without a word.
    services.message.clear();
    EXPECT_EQ(type("AD_nombre1", "3"), nullptr);
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(form->controller().registration().participants[0].tickets, 3);
}

TEST_P(ActivitySheetWindowInput, WordMergesTheSelectedRegistrationsInKeyOrder) {
    insert("OPTIONS", {{"OD_agence2", QString::fromUtf8("Site \"A\"")}});
    // The organisation's row the folder was made with.
    db.conn().query("UPDATE LICENCE SET LICENCE_nom = ?", {"CSE Test"});
    const qint64 first = registration("M001", classShow, 1, 30, 15);
    const qint64 missing = registration("M999", 0, 3, 20, 0);
    insert("ACTIVITES_reglements",
           {{"REGLEMENT_id", first}, {"REGLEMENT_montant", 10}, {"REGLEMENT_mode", "CHQ"}});
    insert("ACTIVITES_reglements", {{"REGLEMENT_id", first}, {"REGLEMENT_montant", 5}});
    form->onQuery();
    settleBars();

    const QString templatePath = folder.filePath("Lettre.docx");
    ASSERT_TRUE(output::test::makeDocx(
        templatePath,
        "<w:p><w:fldSimple w:instr=\" MERGEFIELD nom \"><w:r><w:t>«nom»</w:t></w:r>"
        "</w:fldSimple></w:p>"));
    // The merge bar, shown from the main bar, takes its template from the dialog of its button.
    const QString bars = QString::fromUtf8("Barres d'outils ");
    chooseInBar(*form, 0, bars, {QStringLiteral("dot")});
    activity::ActivityListToolBar* bar = barOf(*form, 2);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    files.answer(templatePath);
    auto* choose = bar->findChild<QToolButton*>(QStringLiteral("dot_bouton"));
    ASSERT_NE(choose, nullptr);
    QTest::mouseClick(choose, Qt::LeftButton);
    settleBars();
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_TRUE(files.requests()[0].filter.contains("*.dotx"));
    EXPECT_EQ(form->sideBar(2).text(QStringLiteral("dot")), templatePath);
    EXPECT_EQ(bar->field(QStringLiteral("dot"))->text(), templatePath);

    // Nothing selected: nothing done.
    form->list()->list().clearSelection();
    clickBar(*form, 2, QStringLiteral("Word"));
    EXPECT_TRUE(opened.isEmpty());

    // The list is kept too once ticked under " Word".
    chooseInBar(*form, 2, QStringLiteral("Word"), {QStringLiteral("word_liste")},
                qm::test::screenshotPath(QStringLiteral("bars2-word-menu.png")));
    ASSERT_TRUE(form->sideBar(2).isChecked(QStringLiteral("word_liste")));
    form->list()->selectRowByKey(missing);
    form->list()->list().selectAllRecords();
    clickBar(*form, 2, QStringLiteral("Word"));
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(folder.filePath("out")));

    output::MergeData data;
    ASSERT_TRUE(output::readMergeDataFile(
        output::MergeService::savedListPath(folder.filePath("data"), "Billetterie"), data));
    ASSERT_EQ(data.fields.size(), 38);
    EXPECT_EQ(data.fields[5], QString::fromUtf8("\"Site \"\"A\"\"\""));
    EXPECT_EQ(data.fields.mid(26, 12),
              QStringList({"inscription", "etat_status", "etat_date", "centre_culturel",
                           "spectacle", "spectacle_genre", "spectacle_date", "total_reglements",
                           "solde", "TOTAL_famille", "TOTAL_ce", "total_activite"}));
    ASSERT_EQ(data.records.size(), 2u) << "one line a registration, in key order";
    const QStringList& a = data.records[0];
    EXPECT_EQ(a.mid(0, 5), QStringList({"M001", "Monsieur", "DURAND", "Paul", "CSE Test"}));
    EXPECT_EQ(a[23], "02/05/1980");
    EXPECT_EQ(a.mid(26, 7), QStringList({"14 mars 2024", QString::fromUtf8("Accepté"),
                                         "20 mars 2024", QString::fromUtf8("Théâtre du Parc"),
                                         "Casse-Noisette", "", "03 mai 2024"}));
    const QString euro = QString::fromUtf8("\u00a0€");
    EXPECT_EQ(a.mid(33),
              QStringList({"10", "20,00" + euro, "30,00" + euro, "15,00" + euro, "45,00" + euro}))
        << "only the payment with a mode is counted";
    const QStringList& b = data.records[1];
    EXPECT_EQ(b.mid(0, 5), QStringList({"", " ", "", "", "CSE Test"}))
        << "a member gone from the register";
    EXPECT_EQ(b[27], QString::fromUtf8("Reporté"));
    EXPECT_EQ(b.mid(30, 4), QStringList({"", "", "", "0"}));

    // The merged document has a page per registration.
    const auto paragraphs = output::test::docxParagraphs(opened[0]);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].text, "DURAND");
}

QM_ON_EVERY_ENGINE(ActivitySheetWindowInput);

}  // namespace
