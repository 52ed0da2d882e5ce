// The four record panels of the ticketing sheet as the office user meets them: the seats of the
// show, the persons' rows with their subscriber box and figures, the values carried out of sight,
// the cancellation's cost to the family, and the bank details and guarantee kept with the row.
// Each sub-tab leaves a picture among the test's screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "activities/activity_fixture.h"
#include "activities_windows/panel_keys.h"
#include "activity/windows/activity_sheet_form.h"
#include "data/catalogue/catalogue.h"
#include "data/record.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/panel_view/entry_list_popup.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using activity::ActivitySheetForm;

namespace qm::activities::test {
namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class TicketingPanels : public ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        rules = activity::framework::makeSheetRules(QStringLiteral("Billetterie"));
        activity::WindowSession session;
        session.band = &band;
        form = std::make_unique<ActivitySheetForm>(*ctx, *rules, session, nullptr, &posting);
        form->resize(1280, 900);
        form->show();
        QApplication::setActiveWindow(form.get());
        settle();
    }
    void TearDown() override {
        form.reset();
        ActivityDbTest::TearDown();
    }

    ui::PanelView* view(int page = 1) const { return form->pageView(page); }
    ui::Panel& panel(int page = 1) const { return *view(page)->panel(); }
    ui::PanelItem* item(const char* key, int page = 1) const {
        return &panel(page).require(QString::fromLatin1(key));
    }
    PanelKeys keys(int page = 1) const { return {view(page)}; }
    void press(const char* key, Qt::Key k, int page = 1) {
        keys(page).press(QString::fromLatin1(key), k);
    }
    void type(const char* key, const char* text, int page) {
        keys(page).type(QString::fromLatin1(key), QString::fromUtf8(text));
    }
    void choose(const char* key, const QString& caption) {
        keys().choose(QString::fromLatin1(key), caption);
    }
    // The sub-tab clicked as the user clicks it.
    void openTab(int index) {
        QTabBar* bar = form->pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        settle();
        ASSERT_EQ(form->pages()->currentIndex(), index);
    }
    void shot(const char* name) {
        EXPECT_TRUE(form->grab().save(qm::test::screenshotPath(QString::fromLatin1(name))));
    }
    static QString money(int euros) {
        return activity::currencyText(core::Money::fromUnits(euros));
    }
    QString cost(const char* key) const {
        return form->controller().costsPanel().text(QString::fromLatin1(key));
    }

    ui::CommandBand band;
    std::unique_ptr<ActivitySheetForm> form;
};

TEST_P(TicketingPanels, NewRegistrationShowsSeatsPersonsAndCarriedValues) {
    // Marie took a subscription this year; another registration holds 12 adults and 3 children
    // of the show.
    const qint64 sub = insert("ACTIVITES", {{"ACTIVITE_table", "Abonnement"},
                                            {"ACTIVITE_matricule", "M001"},
                                            {"ACTIVITE_annee", 2024}});
    insert(
        "ACTIVITES_participants",
        {{"PARTICIPANT_id", sub}, {"PARTICIPANT_nom", "DURAND"}, {"PARTICIPANT_prenoms", "Marie"}});
    insert("ACTIVITES", {{"ACTIVITE_table", "Billetterie"},
                         {"ACTIVITE_id", theatre},
                         {"ADULTE_formule1", classShow},
                         {"NOMBRE_adultes", 12},
                         {"NOMBRE_enfants", 3}});

    form->sheet().onMenuAction("ID_Nouveau");
    settle();
    choose("ACTIVITE_id", QString::fromUtf8("Théâtre du Parc"));
    choose("ADULTE_formule1", "Casse-Noisette");
    ASSERT_TRUE(form->takePickedMember("M001"));
    settle();

    // The seats under the show, the other registration counted.
    struct Seat {
        const char* key;
        QString caption;
        QString value;
    };
    const Seat seats[] = {
        {"BILLETTERIE_place_maxi", "Places maxi :", "20"},
        {"BILLETTERIE_place_vendue", QString::fromUtf8("déjà acceptées :"), "15 dont 12A et 3E"},
        {"BILLETTERIE_place_reste", "Places disponibles :", "5"},
    };
    for (const Seat& s : seats) {
        EXPECT_EQ(item(s.key)->caption().trimmed(), s.caption) << s.key;
        EXPECT_EQ(item(s.key)->text(), s.value) << s.key;
        EXPECT_EQ(item(s.key)->level(), 2) << s.key;
        EXPECT_TRUE(item(s.key)->isDisplayed()) << s.key;
    }

    // Paul and Marie go; Marie, a subscriber, at the subscriber price: 30 + 25.
    press("AD_check1", Qt::Key_Space);
    press("AD_check2", Qt::Key_Space);
    EXPECT_EQ(item("BILLETTERIE_place_vendue")->text(), "17 dont 14A et 3E");
    EXPECT_EQ(item("BILLETTERIE_place_reste")->text(), "3");
    EXPECT_EQ(cost("TOTAL_total"), money(55));
    ui::PanelItem* box = item("AD_adherent2");
    EXPECT_EQ(box->caption(), QString::fromUtf8("Carte d'adhésion au Centre culturel"));
    EXPECT_EQ(box->level(), 2);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(item("AD_adherent1")->isChecked());

    // Marie's row: her figures under her box, her ticket count and note beside it.
    struct Figure {
        const char* key;
        QString caption;
        QString value;
        int level;
    };
    const Figure figures[] = {
        {"AD_type2", "Type :", "Conjoint", 3},
        {"AD_genre2", "Genre :", "Madame", 3},
        {"AD_nom2", "Nom :", "DURAND", 3},
        {"AD_prenoms2", QString::fromUtf8("Prénoms :"), "Marie", 3},
        {"AD_date_naissance2", "Date naissance :", "14/07/1982", 3},
        {"AD_age2", "Age :", "41", 3},
        {"AD_nombre2", "Nombre de Billets :", "1", 2},
        {"AD_observation2", "Note :", "", 2},
    };
    for (const Figure& f : figures) {
        EXPECT_EQ(item(f.key)->caption().trimmed(), f.caption) << f.key;
        EXPECT_EQ(item(f.key)->text(), f.value) << f.key;
        EXPECT_EQ(item(f.key)->level(), f.level) << f.key;
        EXPECT_TRUE(item(f.key)->isDisplayed()) << f.key;
    }
    EXPECT_EQ(item("AD_genre1")->text(), "Monsieur");
    // An adult has no child's situation or dependency; an unticked row keeps its details folded.
    EXPECT_FALSE(item("AD_situation2")->isVisible());
    EXPECT_FALSE(item("AD_a_charge2")->isVisible());
    EXPECT_FALSE(item("AD_nombre3")->isDisplayed());
    EXPECT_FALSE(item("AD_adherent3")->isChecked());

    // The carried values: never shown, filled from the establishment and the season.
    EXPECT_EQ(panel().at(1)->key(), "ACTIVITE_id0");
    const QList<QPair<const char*, QString>> carried = {
        {"ACTIVITE_annee", "2024"},
        {"ACTIVITE_saison", "A"},
        {"ACTIVITE_monnaie", QString::fromUtf8("€")},
        {"ACTIVITE_produit_compte", "706100"},
        {"ACTIVITE_date_debut", "01/03/2024"},
        {"ACTIVITE_matricule0", ""},
        {"SAISON_nombre_saison", "0"},
    };
    for (const auto& [key, value] : carried) {
        EXPECT_EQ(item(key)->text(), value) << key;
        EXPECT_FALSE(item(key)->isVisible()) << key;
    }
    shot("panels-1-activite.png");

    // A click on a subscriber box leaves it unticked; the price follows at the next pricing.
    press("AD_adherent2", Qt::Key_Space);
    EXPECT_FALSE(item("AD_adherent2")->isChecked());
    EXPECT_EQ(cost("TOTAL_total"), money(55));
    press("AD_adherent1", Qt::Key_Space);
    EXPECT_FALSE(item("AD_adherent1")->isChecked()) << "an unticked box stays unticked";
    press("AD_check3", Qt::Key_Space);
    EXPECT_EQ(cost("TOTAL_total"), money(30 + 30 + 15));
    EXPECT_FALSE(item("AD_adherent2")->isChecked());

    // The costs: the family's cost of a cancellation follows its two amounts.
    openTab(1);
    EXPECT_EQ(item("ANNULATION_accord", 2)->level(), 1);
    for (const char* key : {"ANNULATION_date", "ANNULATION_motif", "ANNULATION_cout_activite",
                            "ANNULATION_participation_ce", "ANNULATION_solde"})
        EXPECT_EQ(item(key, 2)->level(), 2) << key;
    EXPECT_TRUE(item("ANNULATION_solde", 2)->isBold());
    EXPECT_EQ(item("ANNULATION_solde", 2)->caption().trimmed(),
              QString::fromUtf8("Coût Famille :"));
    EXPECT_FALSE(item("TOTAL_famille2", 2)->isVisible());
    EXPECT_EQ(item("TOTAL_famille2", 2)->text(), cost("TOTAL_famille"));
    type("ANNULATION_cout_activite", "40", 2);
    type("ANNULATION_participation_ce", "15", 2);
    EXPECT_EQ(item("ANNULATION_solde", 2)->text(), money(25));
    shot("panels-2-couts.png");

    // The payments: the bank details and the guarantee out of sight, the payments open.
    openTab(2);
    for (const char* key : {"RIB", "CAUTION", "ACOMPTE"})
        EXPECT_FALSE(item(key, 3)->isVisible()) << key;
    EXPECT_TRUE(item("REGLEMENT_montant1", 3)->isDisplayed());
    shot("panels-3-reglements.png");
    // Shown for the picture only: what the hidden groups hold, opened.
    for (const char* key : {"RIB", "CAUTION"}) {
        item(key, 3)->setVisible(true);
        item(key, 3)->setExpanded(true);
    }
    settle();
    press("CAUTION_etat", Qt::Key_F4, 3);
    auto* popup = qobject_cast<ui::EntryListPopup*>(view(3)->dropDownWindow());
    ASSERT_NE(popup, nullptr);
    QStringList states;
    for (int i = 0; i < popup->list()->count(); ++i) states << popup->list()->item(i)->text();
    EXPECT_EQ(states,
              QStringList({"", QString::fromUtf8("Restituée"), QString::fromUtf8("à Encaisser")}));
    QTest::keyClick(popup->list(), Qt::Key_Escape);
    settle();
    shot("panels-3b-reglements-rib-caution.png");
    openTab(3);
    shot("panels-4-echeancier.png");
}

// Values the sheet keeps out of sight (bank details, guarantee) or only shows (cancellation) go
// back to the row unchanged when a registration is opened and saved.
TEST_P(TicketingPanels, HiddenItemsComeBackUnchangedFromALoadAndASave) {
    const QVariantMap kept{{"RIB_ets", "30002"},
                           {"RIB_guichet", "00550"},
                           {"RIB_compte", "0000157841Z"},
                           {"RIB_cle", "25"},
                           {"RIB_organisme", "Banque du Parc"},
                           {"RIB_lieu", "Lyon"},
                           {"CAUTION_montant", QVariant::fromValue(core::Money::fromUnits(150))},
                           {"CAUTION_date", QDate(2024, 3, 10)},
                           {"CAUTION_mode", "CHQ"},
                           {"CAUTION_note", QString::fromUtf8("chèque 12")},
                           {"CAUTION_date2", QDate(2024, 6, 30)},
                           {"CAUTION_etat", 2},
                           {"ANNULATION_motif", "maladie"}};
    QVariantMap row{{"ACTIVITE_table", "Billetterie"},
                    {"ACTIVITE_matricule", "M001"},
                    {"ACTIVITE_id", theatre},
                    {"ADULTE_formule1", classShow},
                    {"ACTIVITE_inscription", QDate(2024, 3, 14)},
                    {"ACCORD_etat", 0}};
    row.insert(kept);
    const qint64 enr = insert("ACTIVITES", row);
    const data::TableDef& acts = *data::Catalogue::instance().table(QStringLiteral("ACTIVITES"));
    const auto stored = [&] {
        QVariantMap values;
        const std::optional<data::Record> r = data::Record::load(ctx->conn, acts, enr);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            values.insert(it.key(), r->value(it.key()));
        return values;
    };
    const QVariantMap before = stored();

    form->sheet().onMenuAction("ID_Actualiser");
    settle();
    form->list()->selectRowByKey(enr);
    form->sheet().onMenuAction("ID_Modifier");
    settle();
    ASSERT_EQ(form->controller().mode(), "ID_Modifier");
    EXPECT_EQ(item("RIB_compte", 3)->text(), "0000157841Z");
    EXPECT_EQ(item("CAUTION_etat", 3)->text(), QString::fromUtf8("à Encaisser"));
    EXPECT_EQ(item("CAUTION_date2", 3)->text(), "30/06/2024");
    EXPECT_EQ(item("ACTIVITE_matricule0")->text(), "M001") << "the member it was loaded with";
    EXPECT_EQ(item("ACTIVITE_id0")->tag().toLongLong(), theatre);

    press("AD_check1", Qt::Key_Space);
    form->sheet().onMenuAction("ID_Enregistrer");
    settle();
    ASSERT_EQ(form->frame()->mainTabs()->currentIndex(), 0)
        << qPrintable(services.message.lastText());
    const QVariantMap after = stored();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_participants").toInt(), 1) << "saved";
}

QM_ON_EVERY_ENGINE(TicketingPanels);

}  // namespace
}  // namespace qm::activities::test
