// The subscriptions on the demonstration folder, driven with the keys and the mouse: a new
// subscription (member, offer, formula, subscriber, shows, price, save, statement), then the
// offers' settings window with a formula changed and saved in its own row.
#include <gtest/gtest.h>

#include "activities/subscriptions/windows/subscription_windows.h"
#include "activities_windows/subscriptions_licences_window_fixture.h"
#include "activity/member_pick_handback.h"
#include "activity/windows/product_settings_window.h"
#include "output/document_layout.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"

using namespace qm;
using activities::test::PanelKeys;

namespace {

class SubscriptionsDemoWalk : public activities::test::DemoWalkTest {
protected:
    void SetUp() override {
        DemoWalkTest::SetUp();
        addWindows(activities::subscriptions::registerSubscriptionWindows);
    }
};

TEST_F(SubscriptionsDemoWalk, SubscriptionTakenThenAFormulaChangedInTheSettings) {
    // ---- the subscription sheet (1008)
    open(1008);
    activity::ActivitySheetForm* form = sheetForm();
    ASSERT_NE(form, nullptr);
    const int listed = form->list()->list().recordCount();
    run(*form, "ID_Nouveau");
    const PanelKeys sheet{form->pageView(1)};
    sheet.clickButton("ACTIVITE_matricule");
    ASSERT_EQ(asked, QStringList({"Abonnement"}));
    // The register hands the member chosen there back to the asking sheet.
    auto* target = dynamic_cast<activity::MemberPickTarget*>(&form->sheet());
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->takePickedMember("0001"));
    settle();
    ASSERT_EQ(sheet.item("ACTIVITE_matricule")->text(), "0001");

    sheet.choose("ACTIVITE_id", QString::fromUtf8("Théâtre du Capitole"));
    ASSERT_EQ(form->activityPanel().numberedRows("BILLETTERIE_ligne").size(), 2)
        << qPrintable(messages());
    sheet.choose("ADULTE_formule1", "Formule Passion");
    sheet.press("AD_check1", Qt::Key_Space);
    sheet.press("BILLETTERIE_ligne1", Qt::Key_Space);
    sheet.press("BILLETTERIE_ligne2", Qt::Key_Space);
    // Formula 2's prices: 40 and 32, with the 15 card; the council pays 35.
    const ui::Panel& costs = form->controller().costsPanel();
    auto euros = [](int units) { return activity::currencyText(core::Money::fromUnits(units)); };
    EXPECT_EQ(costs.text("TOTAL_total"), euros(87));
    EXPECT_EQ(costs.text("TOTAL_ce"), euros(35));
    EXPECT_EQ(costs.text("TOTAL_famille"), euros(52));
    shot("subs-fiche.png");

    run(*form, "ID_Enregistrer");
    ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 0) << qPrintable(messages());
    ASSERT_EQ(form->list()->list().recordCount(), listed + 1);
    const qint64 saved =
        scalar("SELECT MAX(Enr) FROM ACTIVITES WHERE ACTIVITE_table = 'Abonnement'").toLongLong();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_details WHERE DETAIL_id = ?", {saved}).toInt(),
              3);
    shot("subs-liste.png");

    form->list()->selectRowByKey(saved);
    run(*form, QString::fromUtf8("ID_Aperçu"));
    ASSERT_NE(form->preview()->documentLayout(), nullptr);
    EXPECT_GE(form->preview()->documentLayout()->pageCount(), 1);
    shot("subs-apercu.png");
    form->preview()->setZoomMode(ui::PreviewZoomMode::FitPage);
    settle();
    shot("subs-apercu-page.png");

    // ---- the offers' settings (4641)
    const qint64 passion =
        scalar("SELECT Enr FROM ABONNEMENTS_tarif WHERE ABONNEMENT_libelle = 'Formule Passion'")
            .toLongLong();
    open(4641);
    auto* settings = qobject_cast<activity::ProductSettingsWindow*>(window.get());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->objectName(), "frmAbonnementParam");
    ASSERT_EQ(settings->form().rows().rowCount(), 1);
    shot("subs-param-liste.png");
    settings->sheet().onMenuAction("ID_Modifier");
    settle();
    ASSERT_EQ(settings->form().mode(), "ID_Modifier") << qPrintable(messages());
    const PanelKeys offer{settings->productView()};
    EXPECT_EQ(offer.item("libelle2")->text(), "Formule Passion");
    EXPECT_TRUE(offer.item("nombre2")->isVisible());
    offer.type("libelle2", "Formule Passion plus");
    offer.type("participation2", "30+10");
    EXPECT_EQ(offer.item("participation2")->text(), euros(40));
    EXPECT_TRUE(band.isEnabled("ID_Enregistrer"));
    shot("subs-param-fiche.png");
    settings->sheet().onMenuAction("ID_Enregistrer");
    settle();
    ASSERT_FALSE(settings->form().inEdit()) << qPrintable(messages());
    // The subscription's formula is the same row, renamed and repriced.
    data::Query q = conn->query(
        "SELECT ABONNEMENT_libelle, ABONNEMENT_ligne, ABONNEMENT_participation FROM "
        "ABONNEMENTS_tarif WHERE Enr = ?",
        {passion});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Formule Passion plus");
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.money(2), core::Money::fromUnits(40));
    EXPECT_EQ(scalar("SELECT ADULTE_formule1 FROM ACTIVITES WHERE Enr = ?", {saved}).toLongLong(),
              passion);
}

}  // namespace
