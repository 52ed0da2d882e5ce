// The subscription sheet on screen: the member from the register, the offer and its formula,
// one subscriber of the household, the programme's shows ticked at the formula's price, the save
// and the registration opened again.
#include "activities/sports_licences/licence_rules.h"
#include "activities/subscriptions/subscription_rules.h"
#include "subscriptions_licences_window_fixture.h"

namespace qm::activities::test {
namespace {

using core::Money;

class SubscriptionWindow : public SheetWindowTest {
protected:
    void SetUp() override {
        SheetWindowTest::SetUp();
        if (IsSkipped())
            return;
        subscriptions::registerSubscriptions();
        const qint64 offer = insert(
            "ABONNEMENTS", {{"ABONNEMENT_etablissement", QString::fromUtf8("Théâtre du Parc")},
                            {"ABONNEMENT_date_debut", QDate(2024, 1, 1)},
                            {"ABONNEMENT_date_fin", QDate(2024, 12, 31)}});
        insert("ABONNEMENTS_tarif", {{"ABONNEMENT_id", offer},
                                     {"ABONNEMENT_ligne", 1},
                                     {"ABONNEMENT_libelle", "Formule 1"},
                                     {"ABONNEMENT_participation", "10"}});
        insert("ABONNEMENTS_tarif", {{"ABONNEMENT_id", offer},
                                     {"ABONNEMENT_ligne", 2},
                                     {"ABONNEMENT_libelle", "Formule 2"},
                                     {"ABONNEMENT_participation", "30"},
                                     {"ABONNEMENT_adhesion", "20"}});
        // The programme's two shows in slot 2 at 15 and 25, and a star show at 40.
        for (const auto& [show, price] : {std::pair{singleShow, 15}, std::pair{classShow, 25}})
            db.conn().exec("UPDATE SPECTACLES SET BILLETTERIE_abonnement2 = ? WHERE Enr = ?",
                           {QVariant::fromValue(Money::fromUnits(price)), show});
        insert("SPECTACLES", {{"BILLETTERIE_id", theatre},
                              {"BILLETTERIE_libelle", QString::fromUtf8("Phèdre")},
                              {"BILLETTERIE_date", QDate(2024, 6, 1)},
                              {"BILLETTERIE_etoile", true},
                              {"BILLETTERIE_abonnement2", "40"}});
        insert("SAISONS", {{"SAISON_table", "Abonnement"},
                           {"SAISON_date_debut", QDate(2024, 1, 1)},
                           {"SAISON_date_fin", QDate(2024, 12, 31)},
                           {"SAISON_annee", 2024},
                           {"SAISON_saison", "A"}});
        openWindow("Abonnement");
    }
};

TEST_P(SubscriptionWindow, NewSubscriptionOfOnePersonWithShowsPricedAndSaved) {
    if (IsSkipped())
        return;
    newRegistrationOfM001("Abonnement");
    EXPECT_EQ(form->activityPanel().item("AD_nombre1"), nullptr) << "no ticket count per person";
    EXPECT_EQ(form->activityPanel().item("BILLETTERIE_ligne1"), nullptr) << "no offer, no show";

    choose("ACTIVITE_id", QString::fromUtf8("Théâtre du Parc"));
    // The programme of the offer's centre, by date; the star show stands out.
    ASSERT_EQ(form->activityPanel().numberedRows("BILLETTERIE_ligne").size(), 3);
    EXPECT_EQ(item("BILLETTERIE_ligne1")->caption(), "2024/04/12 - Le Cid");
    EXPECT_EQ(item("BILLETTERIE_ligne3")->caption(), QString::fromUtf8("2024/06/01 - Phèdre"));
    EXPECT_TRUE(item("BILLETTERIE_ligne3")->isBold());
    EXPECT_FALSE(item("BILLETTERIE_ligne1")->isBold());
    EXPECT_EQ(entries("ADULTE_formule1"), QStringList({"Formule 1", "Formule 2"}));
    choose("ADULTE_formule1", "Formule 2");

    // One subscriber: ticking the spouse after the member leaves the spouse alone.
    press("AD_check1", Qt::Key_Space);
    press("AD_check2", Qt::Key_Space);
    EXPECT_FALSE(item("AD_check1")->isChecked());
    EXPECT_TRUE(item("AD_check2")->isChecked());
    EXPECT_EQ(item("PARTICIPANTS")->caption(), "1 adulte");

    // The card alone, then two shows at the formula's price; a show ticked off again goes.
    EXPECT_EQ(cost("TOTAL_total"), money("20"));
    press("BILLETTERIE_ligne1", Qt::Key_Space);
    press("BILLETTERIE_ligne2", Qt::Key_Space);
    press("BILLETTERIE_ligne3", Qt::Key_Space);
    press("BILLETTERIE_ligne3", Qt::Key_Space);
    EXPECT_EQ(cost("TOTAL_total"), money("60"));
    EXPECT_EQ(cost("TOTAL_ce"), money("30"));
    EXPECT_EQ(cost("TOTAL_famille"), money("30"));
    ASSERT_TRUE(form->grab().save(screenshotPath("subscription_sheet.png")));

    form->sheet().onMenuAction("ID_Enregistrer");
    settle();
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0) << "a save goes back to the list";
    EXPECT_EQ(scalar("SELECT ACTIVITE_participant FROM ACTIVITES").toString(), "Marie DURAND");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_details").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_participants").toInt(), 1);
    ASSERT_TRUE(form->grab().save(screenshotPath("subscription_list.png")));

    // Looked at again: the shows saved are ticked, and a tick on a viewed sheet springs back.
    openSaved("ID_Visualiser");
    EXPECT_EQ(item("ADULTE_formule1")->text(), "Formule 2");
    EXPECT_TRUE(item("AD_check2")->isChecked());
    EXPECT_TRUE(item("BILLETTERIE_ligne1")->isChecked());
    EXPECT_TRUE(item("BILLETTERIE_ligne2")->isChecked());
    EXPECT_FALSE(item("BILLETTERIE_ligne3")->isChecked());
    press("BILLETTERIE_ligne3", Qt::Key_Space);
    EXPECT_FALSE(item("BILLETTERIE_ligne3")->isChecked());
    EXPECT_EQ(form->controller().registration().tickedOptions(), 2);
    EXPECT_EQ(cost("TOTAL_total"), money("60"));
}

// The window is titled with the registry's caption, not the activity code, and so are its
// questions.
TEST_P(SubscriptionWindow, TitledWithTheRegistryCaption) {
    if (IsSkipped())
        return;
    sports_licences::registerSportsLicences();
    const struct {
        const char* code;
        const char* caption;
    } cases[] = {{"Abonnement", "Abonnements"},
                 {"LS", "Licences sportives"},
                 {"Billetterie", "Billetterie"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        openWindow(c.code);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->sheet().caption(), QString::fromUtf8(c.caption));
        asked.clear();
        newRegistrationOfM001(c.code);
        services.message.answer(core::MsgAnswer::No);
        form->sheet().onMenuAction("ID_Annuler");
        settle();
        ASSERT_GT(services.message.count(), 0);
        EXPECT_EQ(services.message.requests().back().title, QString::fromUtf8(c.caption));
    }
}

// Without a reference year the pick offers the member alone, and says why once.
TEST_P(SubscriptionWindow, PickWithoutReferenceYearOffersTheMemberAlone) {
    if (IsSkipped())
        return;
    db.conn().exec("DELETE FROM REFERENCES_ir");
    form->sheet().onMenuAction("ID_Nouveau");
    settle();
    Shell shell(*form);
    ASSERT_TRUE(activity::completeMemberPick(*ctx, shell, *ui::findAskingSheet("Abonnement"),
                                             {"M001", "Paul", "DURAND"}));
    settle();
    ASSERT_EQ(services.message.count(), 1);
    EXPECT_TRUE(services.message.lastText().startsWith(
        QString::fromUtf8("Aucune année de référence ne couvre le")))
        << qPrintable(services.message.lastText());
    EXPECT_EQ(form->activityPanel().numberedRows("AD_check").size(), 1);
    EXPECT_EQ(item("AD_check1")->caption().contains("Paul"), true)
        << qPrintable(item("AD_check1")->caption());
}

// The offers listed are those of the registration date: a new date empties the offer chosen,
// its formula and its shows.
TEST_P(SubscriptionWindow, NewRegistrationDateAsksForTheOfferAgain) {
    if (IsSkipped())
        return;
    newRegistrationOfM001("Abonnement");
    type("ACTIVITE_inscription", "10/03/2024");
    choose("ACTIVITE_id", QString::fromUtf8("Théâtre du Parc"));
    choose("ADULTE_formule1", "Formule 2");
    ASSERT_EQ(form->activityPanel().numberedRows("BILLETTERIE_ligne").size(), 3);

    type("ACTIVITE_inscription", "10/03/2025");
    EXPECT_EQ(item("ACTIVITE_id")->text(), QString());
    EXPECT_EQ(item("ADULTE_formule1")->text(), QString());
    EXPECT_EQ(form->activityPanel().item("BILLETTERIE_ligne1"), nullptr);
    EXPECT_EQ(entries("ACTIVITE_id"), QStringList()) << "no offer runs in 2025";
}

// Two offers of one centre share their caption in the list: the entry clicked is the offer
// taken, whichever was shown before.
TEST_P(SubscriptionWindow, OfferOfTheEntryClickedIsTaken) {
    if (IsSkipped())
        return;
    const qint64 second =
        insert("ABONNEMENTS", {{"ABONNEMENT_etablissement", QString::fromUtf8("Théâtre du Parc")},
                               {"ABONNEMENT_date_debut", QDate(2024, 3, 1)}});
    insert("ABONNEMENTS_tarif",
           {{"ABONNEMENT_id", second}, {"ABONNEMENT_ligne", 1}, {"ABONNEMENT_libelle", "Jeunes"}});
    newRegistrationOfM001("Abonnement");
    auto clickEntry = [&](int row) {
        press("ACTIVITE_id", Qt::Key_F4);
        auto* popup = qobject_cast<ui::EntryListPopup*>(view()->dropDownWindow());
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->list()->count(), 2);
        QListWidget* list = popup->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        settle();
    };
    // The list is in the centres' order, then by key: the second offer is the second entry.
    clickEntry(1);
    EXPECT_EQ(form->controller().registration().product.enr, second);
    EXPECT_EQ(entries("ADULTE_formule1"), QStringList({"Jeunes"}));
    clickEntry(0);
    EXPECT_NE(form->controller().registration().product.enr, second);
    EXPECT_EQ(entries("ADULTE_formule1"), QStringList({"Formule 1", "Formule 2"}));
}

QM_ON_EVERY_ENGINE(SubscriptionWindow);

}  // namespace
}  // namespace qm::activities::test
