// The subscription offers as their settings form keeps them: formula n stays the row numbered n
// that registrations point to, a formula in use is not deleted, the columns' limits are refused
// rather than cut, an offer goes with its formulas, and the ticketing tariff captions follow the
// formula numbers.
#include <gtest/gtest.h>

#include "activities/activity_fixture.h"
#include "activities/subscriptions/subscription_settings_form.h"
#include "activities/ticketing/ticketing_settings_form.h"
#include "data/connection.h"

namespace qm::activities::test {
namespace {

using core::MsgAnswer;
using subscriptions::SubscriptionSettingsForm;

class SubscriptionSettingsTest : public ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        offer = insert("ABONNEMENTS",
                       {{"ABONNEMENT_etablissement", QString::fromUtf8("Théâtre du Parc")},
                        {"ABONNEMENT_date_debut", QDate(2024, 1, 1)},
                        {"ABONNEMENT_date_fin", QDate(2024, 12, 31)},
                        {"ABONNEMENT_classement", QString::fromUtf8("Étoiles")},
                        {"ABONNEMENT_controle", 2}});
        for (int n = 1; n <= 3; ++n)
            formulas << insert("ABONNEMENTS_tarif",
                               {{"ABONNEMENT_id", offer},
                                {"ABONNEMENT_ligne", n},
                                {"ABONNEMENT_libelle", QStringLiteral("Formule %1").arg(n)},
                                {"ABONNEMENT_participation", QStringLiteral("%1").arg(10 * n)}});
        form = std::make_unique<SubscriptionSettingsForm>(db.conn(), services.services());
        form->start();
    }
    void type(const QString& key, const QString& text) {
        ui::PanelItem* item = form->panel().item(key);
        ASSERT_NE(item, nullptr) << qPrintable(key);
        form->panel().userBeginEdit(item);
        ASSERT_TRUE(form->panel().userEndEdit(item, text)) << qPrintable(key);
    }
    QString text(const QString& key) { return form->panel().text(key); }
    void modify(qint64 enr) {
        form->select(enr);
        form->onMenuAction("ID_Modifier");
        ASSERT_TRUE(form->editable());
    }
    // The offer's formulas as "number label", by number.
    QStringList stored(qint64 enr) {
        QStringList out;
        data::Query q = db.conn().query(
            "SELECT ABONNEMENT_ligne, ABONNEMENT_libelle FROM ABONNEMENTS_tarif WHERE "
            "ABONNEMENT_id = ? ORDER BY ABONNEMENT_ligne",
            {enr});
        while (q.next()) out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return out;
    }
    void subscribe(qint64 formula) {
        insert("ACTIVITES", {{"ACTIVITE_table", "Abonnement"},
                             {"ACTIVITE_id", offer},
                             {"ADULTE_formule1", formula},
                             {"ACTIVITE_matricule", "M001"},
                             {"ACCORD_etat", 1}});
    }

    qint64 offer = 0;
    QList<qint64> formulas;
    std::unique_ptr<SubscriptionSettingsForm> form;
};

TEST_P(SubscriptionSettingsTest, NewOfferKeepsEachFormulaInItsOwnSlot) {
    if (IsSkipped())
        return;
    form->onMenuAction("ID_Nouveau");
    type("ABONNEMENT_etablissement", QString::fromUtf8("Salle Molière"));
    type("ABONNEMENT_date_debut", "010924");
    type("ABONNEMENT_date_fin", "30/06/2025");
    type("libelle1", QString::fromUtf8("Découverte"));
    type("adhesion1", "10+5");
    type("mini1", "2.6");
    type("participation2", "99");  // values without a label: no formula
    type("libelle3", "   ");
    type("libelle4", "Passion");
    type("participation4", "0");
    EXPECT_EQ(text("adhesion1"), activity::currencyText(core::Money::fromUnits(15)));
    EXPECT_EQ(text("participation4"), QString());
    form->onMenuAction("ID_Enregistrer");
    ASSERT_FALSE(form->inEdit()) << qPrintable(services.message.lastText());
    const qint64 saved = scalar("SELECT MAX(Enr) FROM ABONNEMENTS").toLongLong();
    // Formula 4 stays number 4: it prices the shows at their fourth subscription price.
    EXPECT_EQ(stored(saved), QStringList({QString::fromUtf8("1 Découverte"), "4 Passion"}));
    data::Query q = db.conn().query(
        "SELECT ABONNEMENT_minimum, ABONNEMENT_adhesion, ABONNEMENT_participation FROM "
        "ABONNEMENTS_tarif WHERE ABONNEMENT_id = ? AND ABONNEMENT_ligne = 1",
        {saved});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.money(1), core::Money::fromUnits(15));
    EXPECT_TRUE(q.money(2).isZero());

    // Opened again, each formula in its slot.
    form->select(saved);
    form->onMenuAction("ID_Visualiser");
    EXPECT_EQ(text("libelle1"), QString::fromUtf8("Découverte"));
    EXPECT_EQ(text("libelle2"), QString());
    EXPECT_EQ(text("libelle4"), "Passion");
    EXPECT_EQ(text("mini1"), "3");
}

TEST_P(SubscriptionSettingsTest, FormulasAreUpdatedInPlaceAndKeptWhileInUse) {
    if (IsSkipped())
        return;
    subscribe(formulas[1]);
    modify(offer);
    EXPECT_EQ(text("libelle2"), "Formule 2");
    type("libelle1", "");  // unused: goes
    type("libelle2", "Formule deux");
    form->onMenuAction("ID_Enregistrer");
    ASSERT_FALSE(form->inEdit()) << qPrintable(services.message.lastText());
    EXPECT_EQ(stored(offer), QStringList({"2 Formule deux", "3 Formule 3"}));
    // The registration's formula row is the same row, renamed.
    EXPECT_EQ(
        scalar("SELECT ABONNEMENT_libelle FROM ABONNEMENTS_tarif WHERE Enr = ?", {formulas[1]})
            .toString(),
        "Formule deux");

    // The formula a registration uses cannot lose its label: the whole save is refused.
    modify(offer);
    type("ABONNEMENT_etablissement", "Autre centre");
    type("libelle2", "");
    form->onMenuAction("ID_Enregistrer");
    EXPECT_TRUE(form->inEdit());
    EXPECT_TRUE(services.message.lastText().contains(
        QString::fromUtf8("Une inscription à cette activité a été enregistrée !")))
        << qPrintable(services.message.lastText());
    EXPECT_EQ(stored(offer), QStringList({"2 Formule deux", "3 Formule 3"}));
    EXPECT_EQ(scalar("SELECT ABONNEMENT_etablissement FROM ABONNEMENTS WHERE Enr = ?", {offer})
                  .toString(),
              QString::fromUtf8("Théâtre du Parc"));
}

TEST_P(SubscriptionSettingsTest, ChecksRefuseWhatTheTablesCannotHold) {
    if (IsSkipped())
        return;
    const struct {
        const char* key;
        QString value;
        const char* message;  // empty: accepted
    } cases[] = {
        {"ABONNEMENT_etablissement", "", "La salle de cinéma est obligatoire"},
        {"ABONNEMENT_date_fin", "", "La date est obligatoire !"},
        {"ABONNEMENT_date_fin", "31/12/2023", "La date est erronée !"},
        {"ABONNEMENT_date_fin", "01/01/2024", ""},
        {"libelle2", QString(50, u'x'), ""},
        {"libelle2", QString(51, u'x'),
         "Le libellé de la 2ème formule ne peut dépasser 50 caractères !"},
        {"maxi3", "255", ""},
        {"maxi3", "200+56", "Le nombre doit être compris entre 0 et 255 !"},
        {"nombre1", "-1", "Le nombre doit être compris entre 0 et 255 !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + (": " + c.value.toStdString()));
        modify(offer);
        type(QString::fromLatin1(c.key), c.value);
        const std::optional<core::CheckFailure> failure = form->onControle();
        EXPECT_EQ(failure ? failure->message : QString(), QString::fromUtf8(c.message));
        if (failure)
            EXPECT_EQ(failure->focusKey, QString::fromLatin1(c.key));
        form->onMenuAction("ID_Annuler");  // the save question runs out on "Non"
        ASSERT_FALSE(form->inEdit());
    }
}

TEST_P(SubscriptionSettingsTest, DeletionTakesTheFormulasUnlessTheOfferIsUsed) {
    if (IsSkipped())
        return;
    // A duplicate has formula rows of its own; the source keeps its rows.
    form->select(offer);
    form->onMenuAction("ID_Dupliquer");
    type("ABONNEMENT_date_debut", "01/01/2025");
    type("ABONNEMENT_date_fin", "31/12/2025");
    form->onMenuAction("ID_Enregistrer");
    ASSERT_FALSE(form->inEdit()) << qPrintable(services.message.lastText());
    const qint64 copy = scalar("SELECT MAX(Enr) FROM ABONNEMENTS").toLongLong();
    ASSERT_NE(copy, offer);
    EXPECT_EQ(stored(copy), stored(offer));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ABONNEMENTS_tarif").toInt(), 6);

    subscribe(formulas[0]);
    form->select(offer);
    form->onMenuAction("ID_Supprimer");
    EXPECT_TRUE(services.message.lastText().startsWith(
        QString::fromUtf8("Une inscription à cette activité a été enregistrée !")));
    EXPECT_EQ(services.message.requests().back().title,
              QString::fromUtf8("Suppression d'un enregistrement"));
    services.message.answer(MsgAnswer::Ok);
    form->select(copy);
    form->onMenuAction("ID_Supprimer");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ABONNEMENTS").toInt(), 1);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM ABONNEMENTS_tarif WHERE ABONNEMENT_id = ?", {copy}).toInt(),
        0);
    EXPECT_EQ(stored(offer).size(), 3);
}

TEST_P(SubscriptionSettingsTest, StarCountsFollowTheRankingLabelAndTheControlMode) {
    if (IsSkipped())
        return;
    modify(offer);
    ui::Panel& p = form->panel();
    EXPECT_EQ(text("ABONNEMENT_controle"), "au maxima");
    EXPECT_TRUE(p.require("nombre1").isVisible());
    EXPECT_EQ(p.require("nombre5").caption(), QString::fromUtf8("Étoiles :\t"));
    type("ABONNEMENT_classement", "");
    EXPECT_FALSE(p.require("ABONNEMENT_controle").isVisible());
    EXPECT_FALSE(p.require("nombre1").isVisible());
    type("ABONNEMENT_classement", "Vedettes");
    EXPECT_TRUE(p.require("nombre3").isVisible());
    EXPECT_EQ(p.require("nombre3").caption(), "Vedettes :\t");
    p.setValue("ABONNEMENT_controle", QString(), ui::Origin::User);
    EXPECT_FALSE(p.require("nombre3").isVisible());
    p.setValue("ABONNEMENT_controle", "au minima", ui::Origin::User);
    form->onMenuAction("ID_Enregistrer");
    ASSERT_FALSE(form->inEdit()) << qPrintable(services.message.lastText());
    EXPECT_EQ(scalar("SELECT ABONNEMENT_controle FROM ABONNEMENTS WHERE Enr = ?", {offer}).toInt(),
              1);
}

// The ticketing tariff of a show captions its subscription price n with formula n's label.
TEST_P(SubscriptionSettingsTest, TicketingPriceCaptionsFollowTheFormulaNumbers) {
    if (IsSkipped())
        return;
    db.conn().exec("DELETE FROM ABONNEMENTS_tarif WHERE Enr = ?", {formulas[1]});
    ticketing::TicketingSettingsForm ticketing(db.conn(), services.services(), "Billetterie");
    ticketing.start();
    ticketing.select(theatre);
    ticketing.onMenuAction("ID_Visualiser");
    ui::Panel& tariff = ticketing.tariff();
    EXPECT_EQ(tariff.require("BILLETTERIE_abonnement1").caption(), "Tarif Formule 1 :\t");
    EXPECT_FALSE(tariff.require("BILLETTERIE_abonnement2").isVisible());
    EXPECT_TRUE(tariff.require("BILLETTERIE_abonnement3").isVisible());
    EXPECT_EQ(tariff.require("BILLETTERIE_abonnement3").caption(), "Tarif Formule 3 :\t");
}

QM_ON_EVERY_ENGINE(SubscriptionSettingsTest);

}  // namespace
}  // namespace qm::activities::test
