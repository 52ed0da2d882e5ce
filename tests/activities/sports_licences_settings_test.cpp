// The clubs of the sports licences as their settings form keeps them: the rate and ceiling typed
// and stored, the period checks, the deletion refused while registrations use a club, and the
// edit that is not dropped without asking.
#include <gtest/gtest.h>

#include "activities/activity_fixture.h"
#include "activities/sports_licences/licence_settings_form.h"
#include "core/french_format.h"
#include "core/money.h"
#include "data/connection.h"

namespace qm::activities::test {
namespace {

using core::MsgAnswer;
using sports_licences::LicenceSettingsForm;

class LicenceSettingsTest : public ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        club = insert("LS", {{"LS_etablissement", "Judo club"},
                             {"LS_date_debut", QDate(2023, 9, 1)},
                             {"LS_date_fin", QDate(2024, 8, 31)},
                             {"LS_participation", 0.5},
                             {"LS_plafond", "150"}});
        form = std::make_unique<LicenceSettingsForm>(db.conn(), services.services());
        form->start();
    }
    // An item typed as the user types it: the edit starts, the text is entered.
    void type(const char* key, const QString& text) {
        ui::PanelItem* item = form->panel().item(QString::fromUtf8(key));
        ASSERT_NE(item, nullptr) << key;
        form->panel().userBeginEdit(item);
        ASSERT_TRUE(form->panel().userEndEdit(item, text)) << key;
    }
    QString text(const char* key) { return form->panel().text(QString::fromUtf8(key)); }
    QVariant column(qint64 enr, const char* name) {
        return scalar(QStringLiteral("SELECT %1 FROM LS WHERE Enr = ?").arg(name), {enr});
    }
    qint64 lastClub() { return scalar("SELECT MAX(Enr) FROM LS").toLongLong(); }
    void registration() {
        insert("ACTIVITES", {{"ACTIVITE_table", "LS"},
                             {"ACTIVITE_id", club},
                             {"ACTIVITE_matricule", "M001"},
                             {"ACTIVITE_annee", 2024},
                             {"ACCORD_etat", 1}});
    }

    qint64 club = 0;
    std::unique_ptr<LicenceSettingsForm> form;
};

TEST_P(LicenceSettingsTest, RateAndCeilingAreTypedShownAndStored) {
    form->onMenuAction("ID_Nouveau");
    type("LS_etablissement", "Tennis club");
    type("LS_date_debut", "010924");
    type("LS_date_fin", "31/08/2025");
    type("LS_participation", "10+5");
    type("LS_plafond", "50+25");
    EXPECT_EQ(text("LS_date_debut"), "01/09/2024");
    EXPECT_EQ(text("LS_participation"), core::formatPercent(0.15));
    EXPECT_EQ(text("LS_plafond"), activity::currencyText(core::Money::fromDouble(75)));
    EXPECT_TRUE(form->isModified());
    form->onMenuAction("ID_Enregistrer");
    ASSERT_FALSE(form->inEdit());
    const qint64 saved = lastClub();
    ASSERT_NE(saved, club);
    EXPECT_NEAR(column(saved, "LS_participation").toDouble(), 0.15, 1e-6);
    EXPECT_EQ(column(saved, "LS_plafond").toLongLong(), 750000) << "in ten-thousandths";
    EXPECT_TRUE(column(saved, "LS_ir").isNull()) << "no year chosen: the registration date's";
    EXPECT_EQ(form->selectedKey(), saved);

    // Emptied, the rate and the ceiling are stored as 0 and shown empty.
    form->onMenuAction("ID_Modifier");
    ASSERT_TRUE(form->editable());
    EXPECT_EQ(text("LS_participation"), core::formatPercent(0.15));
    type("LS_participation", "");
    type("LS_plafond", "0");
    form->onMenuAction("ID_Enregistrer");
    EXPECT_EQ(column(saved, "LS_participation").toDouble(), 0.0);
    EXPECT_EQ(column(saved, "LS_plafond").toLongLong(), 0);
    form->onMenuAction("ID_Visualiser");
    EXPECT_EQ(text("LS_participation"), QString());
    EXPECT_EQ(text("LS_plafond"), QString());
}

TEST_P(LicenceSettingsTest, EndDateThatDoesNotReadIsRefusedNotDropped) {
    form->onMenuAction("ID_Modifier");
    type("LS_date_fin", "31/02/2024x");
    form->onMenuAction("ID_Enregistrer");
    EXPECT_TRUE(form->inEdit()) << "the edit goes on";
    EXPECT_EQ(services.message.lastText(), QString::fromUtf8("La date est erronée !"));
    EXPECT_EQ(services.message.requests().back().title, QString::fromUtf8("Contrôle de la saisie"));
    EXPECT_EQ(column(club, "LS_date_fin").toDate(), QDate(2024, 8, 31));
}

TEST_P(LicenceSettingsTest, ClubOfRegistrationsIsNotDeleted) {
    registration();
    form->select(club);
    form->onMenuAction("ID_Supprimer");
    EXPECT_TRUE(services.message.lastText().startsWith(
        QString::fromUtf8("Une inscription à cette activité a été enregistrée !")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LS").toInt(), 1);

    db.conn().exec(QStringLiteral("DELETE FROM ACTIVITES"));
    services.message.answer(MsgAnswer::Cancel);
    form->onMenuAction("ID_Supprimer");
    EXPECT_EQ(services.message.lastText(),
              QString::fromUtf8(
                  "Voulez-vous supprimer l'enregistrement : Judo club du 01 sept. 2023 au 31 "
                  "août 2024"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LS").toInt(), 1);
    services.message.answer(MsgAnswer::Ok);
    form->onMenuAction("ID_Supprimer");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LS").toInt(), 0);
}

TEST_P(LicenceSettingsTest, ClosingDuringAnEditAsksFirst) {
    form->onMenuAction("ID_Modifier");
    EXPECT_TRUE(form->closeEdit()) << "nothing changed: nothing to ask";
    EXPECT_EQ(services.message.count(), 0);

    form->onMenuAction("ID_Modifier");
    form->showTab(2);
    type("LS_etablissement", "Judo club de l'Est");
    services.message.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(form->closeEdit());
    EXPECT_EQ(services.message.lastText(), "Voulez-vous enregistrer les modifications ?");
    EXPECT_TRUE(form->inEdit());
    services.message.answer(MsgAnswer::Yes);
    EXPECT_TRUE(form->closeEdit());
    EXPECT_EQ(column(club, "LS_etablissement").toString(), QString::fromUtf8("Judo club de l'Est"));
}

TEST_P(LicenceSettingsTest, DuplicateCarriesEveryColumnIntoANewClub) {
    db.conn().exec(QStringLiteral("UPDATE LS SET LS_ir = 2023, LS_vba2 = ?, LS_organisme_compte = "
                                  "? WHERE Enr = ?"),
                   {"Apres", "401000", club});
    form->select(club);
    form->onMenuAction("ID_Dupliquer");
    form->onMenuAction("ID_Enregistrer");
    const qint64 copy = lastClub();
    ASSERT_NE(copy, club);
    for (const char* name : {"LS_etablissement", "LS_date_fin", "LS_participation", "LS_plafond",
                             "LS_ir", "LS_vba2", "LS_organisme_compte"})
        EXPECT_EQ(column(copy, name), column(club, name)) << name;
}

TEST(ProductPeriodChecks, NameStartAndEnd) {
    const activity::ProductSettingsSetup setup{"LS", "LS", "", "N", "", "S", "E"};
    struct Case {
        QHash<QString, QString> panel;
        bool endRequired;
        QString message;
        QString key;
    };
    const QString missing = "La date est obligatoire !";
    const QString wrong = QString::fromUtf8("La date est erronée !");
    const Case cases[] = {
        {{{"S", "01/01/2024"}}, false, "nom", "N"},
        {{{"N", "x"}, {"S", "abc"}}, false, missing, "S"},
        {{{"N", "x"}, {"S", "02/01/2024"}, {"E", "01/01/2024"}}, false, wrong, "E"},
        {{{"N", "x"}, {"S", "01/01/2024"}, {"E", "32/01/2024"}}, false, wrong, "E"},
        {{{"N", "x"}, {"S", "01/01/2024"}, {"E", "01/01/2024"}}, false, {}, {}},
        {{{"N", "x"}, {"S", "01/01/2024"}}, false, {}, {}},
        {{{"N", "x"}, {"S", "01/01/2024"}}, true, missing, "E"},
        {{{"N", "x"}, {"S", "01/01/2024"}, {"E", "abc"}}, true, missing, "E"},
    };
    for (const Case& c : cases) {
        const auto failure = activity::checkProductPeriod(c.panel, setup, "nom", c.endRequired);
        EXPECT_EQ(failure ? failure->message : QString(), c.message);
        EXPECT_EQ(failure ? failure->focusKey : QString(), c.key);
    }
}

QM_ON_EVERY_ENGINE(LicenceSettingsTest);

}  // namespace
}  // namespace qm::activities::test
