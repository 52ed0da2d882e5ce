// The sports-licence sheet on screen: the member from the register, the club, the child ticked,
// the licence price typed as a sum, the sport taken from those already recorded, the save and
// the licence opened again.
#include "activities/sports_licences/licence_rules.h"
#include "subscriptions_licences_window_fixture.h"

namespace qm::activities::test {
namespace {

class LicenceWindow : public SheetWindowTest {
protected:
    void SetUp() override {
        SheetWindowTest::SetUp();
        if (IsSkipped())
            return;
        sports_licences::registerSportsLicences();
        accounting.setBudget("SPORT", {});
        insert("SAISONS", {{"SAISON_table", "LS"},
                           {"SAISON_date_debut", QDate(2023, 9, 1)},
                           {"SAISON_date_fin", QDate(2024, 8, 31)},
                           {"SAISON_annee", 2024},
                           {"SAISON_saison", "A"}});
        insert("LS", {{"LS_etablissement", "Judo club"},
                      {"LS_date_debut", QDate(2023, 9, 1)},
                      {"LS_participation", 0.5},
                      {"LS_plafond", "150"},
                      {"LS_charge_compte", "657000"},
                      {"LS_analytique2", "SPORT"},
                      {"LS_ir", 2024}});
        // Sports recorded on earlier licences (one twice, one empty) and on another activity.
        for (const QVariant& sport : {QVariant("Judo"), QVariant(QString::fromUtf8("Aïkido")),
                                      QVariant("Judo"), QVariant()})
            insert("ACTIVITES", {{"ACTIVITE_table", "LS"}, {"ADULTE_carte1", sport}});
        insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"}, {"ADULTE_carte1", "Tennis"}});
        openWindow("LS");
    }
    // The licences saved at that price.
    int priced(int euros) {
        return scalar("SELECT COUNT(*) FROM ACTIVITES WHERE ENFANT_ticket1 = ?",
                      {QVariant::fromValue(core::Money::fromUnits(euros))})
            .toInt();
    }
};

TEST_P(LicenceWindow, NewLicencePricedFromATypedSumAndSaved) {
    if (IsSkipped())
        return;
    newRegistrationOfM001("LS");
    choose("ACTIVITE_id", "Judo club");
    press("AD_check3", Qt::Key_Space);
    EXPECT_EQ(form->activityPanel().item("AD_nombre3"), nullptr) << "no ticket count per person";

    // 100+20 is a price of 120: half of it, the club's ceiling of 150 being above.
    type("ENFANT_ticket1", "100+20");
    EXPECT_EQ(item("ENFANT_ticket1")->text(), money("120"));
    EXPECT_EQ(cost("TOTAL_total"), money("120"));
    EXPECT_EQ(cost("TOTAL_ce"), money("60"));
    EXPECT_EQ(cost("TOTAL_famille"), money("60"));
    // Typed again as the amount is shown, the price reads the same.
    type("ENFANT_ticket1", "120,00");
    EXPECT_EQ(cost("TOTAL_total"), money("120"));
    type("ENFANT_ticket1", "180");
    EXPECT_EQ(cost("TOTAL_ce"), money("75")) << "the rate applies to the ceiling";

    type("ADULTE_numero1", "L-2024-17");
    EXPECT_EQ(entries("ADULTE_carte1"), QStringList({QString::fromUtf8("Aïkido"), "Judo"}));
    choose("ADULTE_carte1", "Judo");
    ASSERT_TRUE(form->grab().save(screenshotPath("licence_sheet.png")));

    form->sheet().onMenuAction("ID_Enregistrer");
    settle();
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0) << "a save goes back to the list";
    const QString saved = "SELECT %1 FROM ACTIVITES WHERE ACTIVITE_matricule = 'M001'";
    EXPECT_EQ(priced(180), 1);
    EXPECT_EQ(scalar(saved.arg("ADULTE_numero1")).toString(), "L-2024-17");
    EXPECT_EQ(scalar(saved.arg("ADULTE_carte1")).toString(), "Judo");
    EXPECT_EQ(scalar(saved.arg("ACCORD_etat")).toInt(), 1);
    ASSERT_TRUE(form->grab().save(screenshotPath("licence_list.png")));
}

TEST_P(LicenceWindow, LicenceOpenedAgainShowsAndKeepsItsValues) {
    if (IsSkipped())
        return;
    newRegistrationOfM001("LS");
    choose("ACTIVITE_id", "Judo club");
    press("AD_check1", Qt::Key_Space);
    type("ENFANT_ticket1", "90");
    type("ADULTE_carte1", "Natation");
    form->sheet().onMenuAction("ID_Enregistrer");
    settle();
    // Only this licence: the earlier rows of the fixture have no member.
    db.conn().exec("DELETE FROM ACTIVITES WHERE ACTIVITE_matricule IS NULL");
    form->onQuery();
    settle();

    openSaved("ID_Modifier");
    EXPECT_EQ(item("ENFANT_ticket1")->text(), money("90"));
    EXPECT_EQ(item("AD_check1")->isChecked(), true);
    EXPECT_EQ(item("ADULTE_carte1")->text(), "Natation");
    EXPECT_EQ(cost("TOTAL_ce"), money("45"));
    // A price typed empty is refused at the save, on the price.
    type("ENFANT_ticket1", "");
    services.message.answer(core::MsgAnswer::Ok);
    form->sheet().onMenuAction("ID_Enregistrer");
    settle();
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 1) << "the sheet stays in edit";
    EXPECT_EQ(services.message.lastText(), "Le montant est obligatoire");
    EXPECT_EQ(view()->currentIndex(), view()->indexOf(item("ENFANT_ticket1")));
    EXPECT_EQ(priced(90), 1) << "nothing written";
}

QM_ON_EVERY_ENGINE(LicenceWindow);

}  // namespace
}  // namespace qm::activities::test
