// The ticketing sheet on screen: a new registration typed as the user does it, the member handed
// back by the register, the establishment and the show chosen, the price shown, the save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "activities/activity_fixture.h"
#include "activities_windows/panel_keys.h"
#include "activity/member_pick_handback.h"
#include "activity/windows/activity_sheet_form.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/list/member_pick.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using activity::ActivitySheetForm;
using core::MsgAnswer;

namespace {

using qm::test::screenshotPath;

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The register's way back to the sheet, as the shell gives it.
struct Shell : activity::PickShell {
    struct Sheet : activity::PickSheet {
        explicit Sheet(ActivitySheetForm& f) : form(f) {}
        ui::SheetBase& sheet() override { return form.sheet(); }
        ui::Panel& recordPanel() override { return form.activityPanel(); }
        ActivitySheetForm& form;
    };
    explicit Shell(ActivitySheetForm& form) : sheet(form) {}
    activity::PickSheet* openSheet(const QString& name) override {
        return name == sheet.form.formName() ? &sheet : nullptr;
    }
    void selectNavigatorItem(int id) override { selected = id; }
    int selectedNavigatorId() const override { return selected; }
    void focusNavigator() override {}
    void focusSheet(activity::PickSheet&) override {}
    Sheet sheet;
    int selected = 0;
};

class TicketingWindow : public activities::test::ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        rules = activity::framework::makeSheetRules(QStringLiteral("Billetterie"));
        activity::WindowSession session;
        session.band = &band;
        form = std::make_unique<ActivitySheetForm>(
            *ctx, *rules, session, [this](const QString& label) { asked << label; }, &posting);
        form->resize(1280, 860);
        form->show();
        QApplication::setActiveWindow(form.get());
        settle();
    }
    void TearDown() override {
        form.reset();
        ActivityDbTest::TearDown();
    }

    ui::PanelView* view() const { return form->pageView(1); }
    ui::PanelItem* item(const char* key) const { return &form->activityPanel().require(key); }
    // The keys and clicks on the record panel.
    activities::test::PanelKeys keys() const { return {view()}; }
    void press(const char* key, int qtKey) { keys().press(QString::fromLatin1(key), qtKey); }
    void choose(const char* key, const QString& caption) {
        keys().choose(QString::fromLatin1(key), caption);
    }
    static QString money(int euros) {
        return activity::currencyText(core::Money::fromUnits(euros));
    }
    // Every line of the recap, depth first.
    QStringList recapLines() const {
        QStringList lines;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* i) {
            lines << i->text(0);
            for (int c = 0; c < i->childCount(); ++c) walk(i->child(c));
        };
        for (int t = 0; t < form->recap()->topLevelItemCount(); ++t)
            walk(form->recap()->topLevelItem(t));
        return lines;
    }
    QString cost(const char* key) const {
        return form->controller().costsPanel().text(QString::fromLatin1(key));
    }

    ui::CommandBand band;
    QStringList asked;
    std::unique_ptr<ActivitySheetForm> form;
};

TEST_P(TicketingWindow, NewRegistrationPickedPricedAndSaved) {
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0) << "opens on the list";
    EXPECT_EQ(form->list()->list().recordCount(), 0);

    form->sheet().onMenuAction("ID_Nouveau");
    settle();
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 1);
    EXPECT_EQ(item("ACTIVITE_inscription")->text(), "15/03/2024");

    // The member number is not typed: its button asks the register, which hands it back.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                      view()->buttonRect(item("ACTIVITE_matricule")).center());
    settle();
    ASSERT_EQ(asked, QStringList({"Billetterie"}));
    const ui::AskingSheet* asking = ui::findAskingSheet(asked.first());
    ASSERT_NE(asking, nullptr);
    Shell shell(*form);
    ASSERT_TRUE(activity::completeMemberPick(*ctx, shell, *asking, {"M001", "Paul", "DURAND"}));
    settle();
    EXPECT_EQ(item("ACTIVITE_matricule")->text(), "M001");
    EXPECT_EQ(form->controller().registration().participants.size(), 4) << "the household";
    EXPECT_EQ(form->activityPanel().numberedRows("AD_check").size(), 4) << "one row a person";
    EXPECT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(shell.selected, form->sheet().navigatorId()) << "the sheet comes back";

    choose("ACTIVITE_id", QString::fromUtf8("Théâtre du Parc"));
    choose("ADULTE_formule1", "Casse-Noisette");
    EXPECT_EQ(form->controller().registration().formula.enr, classShow);

    // The member and one child go: adult 30 (share 10), child 15 (share 5).
    press("AD_check1", Qt::Key_Space);
    press("AD_check3", Qt::Key_Space);
    EXPECT_EQ(cost("TOTAL_total"), money(45));
    EXPECT_EQ(cost("TOTAL_ce"), money(15));
    EXPECT_EQ(cost("TOTAL_famille"), money(30));
    EXPECT_EQ(item("PARTICIPANTS")->caption(), "1 adulte et 1 enfant");
    const QStringList recap = recapLines();
    EXPECT_TRUE(recap.filter("DURAND").size() > 0) << qPrintable(recap.join('|'));
    EXPECT_TRUE(recap.filter(money(15)).size() > 0) << qPrintable(recap.join('|'));

    // Two tickets for the child, typed into its count.
    press("AD_nombre3", Qt::Key_F2);
    QWidget* editor = view()->activeEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "2");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(cost("TOTAL_total"), money(60));
    ASSERT_TRUE(form->grab().save(screenshotPath("ticketing_sheet.png")));

    form->sheet().onMenuAction("ID_Enregistrer");
    settle();
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0) << "a save goes back to the list";
    ASSERT_EQ(form->list()->list().recordCount(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_participants").toInt(), 2);
    ASSERT_TRUE(form->grab().save(screenshotPath("ticketing_list.png")));

    // Opened again, it shows what was saved.
    form->list()->selectRowByKey(form->list()->list().rowKey(0));
    form->sheet().onMenuAction("ID_Modifier");
    settle();
    EXPECT_EQ(item("ADULTE_formule1")->text(), "Casse-Noisette");
    EXPECT_TRUE(item("AD_check3")->isChecked());
    EXPECT_EQ(item("AD_nombre3")->text(), "2");
    EXPECT_EQ(cost("TOTAL_total"), money(60));
    form->sheet().onMenuAction("ID_Annuler");
    settle();
    EXPECT_EQ(services.message.count(), 0) << "an unchanged sheet asks nothing";
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0);
}

// The chosen show's figures, folded after it: its date and genre, its prices only when it has
// them, the adult and child prices under their tariff; a show chosen after another leaves none of
// the other's prices.
TEST_P(TicketingWindow, ShowFiguresFoldUnderMoreInformation) {
    form->sheet().onMenuAction("ID_Nouveau");
    settle();
    ui::Panel& panel = form->activityPanel();
    ui::PanelItem* more = item("PLUS_informations");
    EXPECT_EQ(more->caption(), QString::fromUtf8(" Plus d'informations..."));
    EXPECT_EQ(panel.at(panel.positionOf(item("BILLETTERIE_place_reste")) + 1), more);
    EXPECT_EQ(more->level(), 2);
    EXPECT_FALSE(more->isExpanded());
    press("PLUS_informations", Qt::Key_Right);
    EXPECT_TRUE(more->isExpanded());

    const auto shown = [this](const char* key) { return item(key)->isVisible(); };
    choose("ACTIVITE_id", QString::fromUtf8("Théâtre du Parc"));
    choose("ADULTE_formule1", "Le Cid");
    EXPECT_EQ(item("BILLETTERIE_date")->text(), "12/04/2024");
    EXPECT_TRUE(item("BILLETTERIE_date")->isDisplayed());
    EXPECT_TRUE(shown("BILLETTERIE_genre")) << "shown, empty";
    EXPECT_EQ(item("BILLETTERIE_unique_ticket")->text(), money(12));
    EXPECT_EQ(item("BILLETTERIE_unique_participation")->text(), money(4));
    EXPECT_EQ(item("BILLETTERIE_unique_participation")->level(), 4);
    EXPECT_FALSE(shown("BILLETTERIE_vba2")) << "no macro";
    EXPECT_FALSE(shown("adulte"));
    EXPECT_FALSE(shown("enfant"));

    choose("ADULTE_formule1", "Casse-Noisette");
    EXPECT_EQ(item("BILLETTERIE_date")->text(), "03/05/2024");
    EXPECT_EQ(item("BILLETTERIE_unique_ticket")->text(), QString());
    EXPECT_FALSE(shown("BILLETTERIE_unique_ticket"));
    EXPECT_TRUE(shown("adulte"));
    EXPECT_EQ(item("adulte")->caption().trimmed(), "Tarif Adulte");
    EXPECT_EQ(item("BILLETTERIE_adulte_ticket1")->text(), money(30));
    EXPECT_EQ(item("BILLETTERIE_adulte_participation1")->level(), 5);
    EXPECT_TRUE(shown("enfant"));
    EXPECT_EQ(item("BILLETTERIE_enfant_participation2")->text(), money(6));
    EXPECT_FALSE(item("BILLETTERIE_enfant_ticket2")->isDisplayed()) << "folded under its tariff";
    ASSERT_TRUE(form->grab().save(screenshotPath("ticketing_show_figures.png")));
}

TEST_P(TicketingWindow, MovingForwardChecksThePageAndViewingChangesNothing) {
    form->sheet().onMenuAction("ID_Nouveau");
    settle();
    services.message.answer(MsgAnswer::Ok);
    form->sheet().onMenuAction("ID_Suivant");
    settle();
    EXPECT_EQ(form->sheet().page(), 1) << "no member: the sheet stays on its first page";
    EXPECT_EQ(services.message.lastText(), "Le matricule est obligatoire");

    // A number that names no member leaves the sheet as it was and the register shown.
    Shell shell(*form);
    EXPECT_FALSE(activity::completeMemberPick(*ctx, shell, *ui::findAskingSheet("Billetterie"),
                                              {"Z999", "", ""}));
    EXPECT_TRUE(item("ACTIVITE_matricule")->text().isEmpty());
    EXPECT_FALSE(form->controller().isModified());
    EXPECT_EQ(shell.selected, 0);

    // A modified sheet asks before it is left; No drops the edit.
    ASSERT_TRUE(activity::completeMemberPick(*ctx, shell, *ui::findAskingSheet("Billetterie"),
                                             {"M001", "Paul", "DURAND"}));
    services.message.answer(MsgAnswer::No);
    form->sheet().onMenuAction("ID_Annuler");
    settle();
    EXPECT_EQ(services.message.lastText(),
              QString::fromUtf8("Voulez-vous enregistrer les modifications apportées ?"));
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES").toInt(), 0);
}

QM_ON_EVERY_ENGINE(TicketingWindow);

}  // namespace
