// Subscriptions on the shared sheet: an offer and its formula, the shows of the centre's
// programme ticked at the formula's price, one subscriber, the caps, the checks and the save.
#include "activities/subscriptions/subscription_rules.h"
#include "activity/framework/merge_records.h"
#include "activity/framework/statement_data.h"
#include "activity_fixture.h"
#include "ui/model/panel/panel.h"

namespace qm::activities::test {
namespace {

using activity::framework::SheetController;
using core::Money;

class SubscriptionsTest : public ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        subscriptions::registerSubscriptions();
        offer = insert("ABONNEMENTS",
                       {{"ABONNEMENT_etablissement", QString::fromUtf8("Théâtre du Parc")},
                        {"ABONNEMENT_date_debut", QDate(2024, 1, 1)},
                        {"ABONNEMENT_date_fin", QDate(2024, 12, 31)},
                        {"ABONNEMENT_produit_compte", "706200"},
                        {"ABONNEMENT_controle", 2}});
        formula = insert("ABONNEMENTS_tarif", {{"ABONNEMENT_id", offer},
                                               {"ABONNEMENT_ligne", 2},
                                               {"ABONNEMENT_libelle", "Formule 2"},
                                               {"ABONNEMENT_participation", "30"},
                                               {"ABONNEMENT_adhesion", "20"}});
        // The fixture's two shows in slot 2 (15 and 25), and a star show in slot 2 at 40.
        db.conn().exec("UPDATE SPECTACLES SET BILLETTERIE_abonnement2 = ? WHERE Enr = ?",
                       {QVariant::fromValue(Money::fromUnits(15)), singleShow});
        db.conn().exec("UPDATE SPECTACLES SET BILLETTERIE_abonnement2 = ? WHERE Enr = ?",
                       {QVariant::fromValue(Money::fromUnits(25)), classShow});
        starShow = insert("SPECTACLES", {{"BILLETTERIE_id", theatre},
                                         {"BILLETTERIE_libelle", "Phèdre"},
                                         {"BILLETTERIE_date", QDate(2024, 6, 1)},
                                         {"BILLETTERIE_etoile", true},
                                         {"BILLETTERIE_abonnement2", "40"}});
        seasonRow = insert("SAISONS", {{"SAISON_table", "Abonnement"},
                                       {"SAISON_date_debut", QDate(2024, 1, 1)},
                                       {"SAISON_date_fin", QDate(2024, 12, 31)},
                                       {"SAISON_annee", 2024},
                                       {"SAISON_saison", "A"}});
        subscriptionRules = activity::framework::makeSheetRules("Abonnement");
        ASSERT_TRUE(subscriptionRules);
    }

    // A new subscription of M001's spouse to the offer's formula with the first two shows ticked,
    // registered on `date` (today when none).
    SheetController& subscription(const QDate& date = {}) {
        sub = std::make_unique<SheetController>(*ctx, *subscriptionRules, &posting);
        sub->newRegistration();
        if (date.isValid())
            sub->setRegistrationDate(date);
        sub->setMember("M001");
        sub->setTicked(1, true);
        sub->setProduct(offer);
        sub->setFormula(formula);
        sub->setOptionTicked(0, true);
        sub->setOptionTicked(1, true);
        return *sub;
    }

    // An earlier accepted subscription of the member that received `share` in the 2024 season.
    void earlierShare(qint64 units) {
        insert("ACTIVITES", {{"ACTIVITE_table", "Abonnement"},
                             {"ACTIVITE_matricule", "M001"},
                             {"ACTIVITE_annee", 2024},
                             {"ACTIVITE_saison", "A"},
                             {"ACCORD_etat", 1},
                             {"TOTAL_ce", QVariant::fromValue(Money::fromUnits(units))}});
    }

    std::unique_ptr<activity::framework::SheetRules> subscriptionRules;
    std::unique_ptr<SheetController> sub;
    qint64 offer = 0, formula = 0, starShow = 0, seasonRow = 0;
};

TEST_P(SubscriptionsTest, ShowsOfTheProgrammeWithinTheOfferAreOffered) {
    if (IsSkipped())
        return;
    // A programme of the same centre that starts before the offer is never listed.
    const qint64 older =
        insert("BILLETTERIES", {{"BILLETTERIE_etablissement", QString::fromUtf8("Théâtre du Parc")},
                                {"BILLETTERIE_date_debut", QDate(2023, 9, 1)}});
    insert("SPECTACLES", {{"BILLETTERIE_id", older},
                          {"BILLETTERIE_libelle", "Ancien"},
                          {"BILLETTERIE_date", QDate(2024, 2, 1)}});
    SheetController& s = subscription();
    const auto& options = s.registration().options;
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options[0].caption, QStringLiteral("2024/04/12 - Le Cid"));
    EXPECT_EQ(options[2].key, starShow);
    EXPECT_TRUE(options[2].mark);
    EXPECT_FALSE(options[0].mark);
    // One subscriber: ticking another person unticks the first.
    EXPECT_EQ(s.registration().ticked(), 1);
    s.setTicked(2, true);
    EXPECT_EQ(s.registration().ticked(), 1);
    EXPECT_TRUE(s.registration().participants[2].ticked);
}

// The offers listed are those valid at the registration date: a new date empties the offer, its
// formula and its shows, to be chosen again; the same date keeps them.
TEST_P(SubscriptionsTest, NewRegistrationDateAsksForTheOfferAgain) {
    if (IsSkipped())
        return;
    const qint64 open =
        insert("ABONNEMENTS", {{"ABONNEMENT_etablissement", QString::fromUtf8("Salle des fêtes")},
                               {"ABONNEMENT_date_debut", QDate(2024, 1, 1)}});
    SheetController& s = subscription(QDate(2024, 3, 10));
    s.setRegistrationDate(QDate(2024, 3, 10));
    EXPECT_EQ(s.registration().product.enr, offer);
    EXPECT_EQ(s.registration().options.size(), 3);

    s.setRegistrationDate(QDate(2025, 2, 1));
    EXPECT_FALSE(s.registration().product.isValid());
    EXPECT_FALSE(s.registration().formula.isValid());
    EXPECT_TRUE(s.registration().options.isEmpty());
    const auto failure = s.check(1);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->focusKey, QStringLiteral("ACTIVITE_id"));
    // At the new date only the offer without an end is offered.
    const auto offers =
        subscriptionRules->dropDown(*ctx, QStringLiteral("ACTIVITE_id"), s.registration());
    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(offers[0].first, open);
}

TEST_P(SubscriptionsTest, PricingAndCeilings) {
    if (IsSkipped())
        return;
    struct Case {
        const char* name;
        std::function<void()> setUp;
        qint64 total, share;
        int lines;
    };
    const QList<Case> cases = {
        {"card, formula share, two shows", [] {}, 60, 30, 3},
        {"no card",
         [&] { db.conn().exec("UPDATE ABONNEMENTS_tarif SET ABONNEMENT_adhesion = NULL"); }, 40, 30,
         2},
        {"season ceiling 100, 80 used",
         [&] {
             db.conn().exec("UPDATE SAISONS SET SAISON_participation_saison = ? WHERE Enr = ?",
                            {QVariant::fromValue(Money::fromUnits(100)), seasonRow});
             earlierShare(80);
         },
         60, 20, 3},
        {"season ceiling 100, 120 used",
         [&] {
             db.conn().exec("UPDATE SAISONS SET SAISON_participation_saison = ? WHERE Enr = ?",
                            {QVariant::fromValue(Money::fromUnits(100)), seasonRow});
             earlierShare(120);
         },
         60, 0, 3},
        {"zero ceilings never cap", [&] { earlierShare(500); }, 60, 30, 3},
        {"zero share",
         [&] { db.conn().exec("UPDATE ABONNEMENTS_tarif SET ABONNEMENT_participation = NULL"); },
         60, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().exec("DELETE FROM ACTIVITES");
        db.conn().exec("UPDATE SAISONS SET SAISON_participation_saison = NULL");
        db.conn().exec(
            "UPDATE ABONNEMENTS_tarif SET ABONNEMENT_adhesion = ?, "
            "ABONNEMENT_participation = ?",
            {QVariant::fromValue(Money::fromUnits(20)), QVariant::fromValue(Money::fromUnits(30))});
        c.setUp();
        SheetController& s = subscription();
        EXPECT_EQ(s.registration().total, Money::fromUnits(c.total));
        EXPECT_EQ(s.registration().council, Money::fromUnits(c.share));
        EXPECT_EQ(s.registration().family, Money::fromUnits(c.total - c.share));
        EXPECT_EQ(s.registration().lines.size(), c.lines);
    }
    // A show deleted after the list was made is not priced, even ticked.
    SheetController& s = subscription();
    db.conn().exec("DELETE FROM SPECTACLES WHERE Enr = ?", {classShow});
    s.refresh();
    EXPECT_EQ(s.registration().total, Money::fromUnits(35));
    EXPECT_EQ(s.registration().lines.size(), 2);
}

// The recap counts this subscription, numbers the card and the shows, then the family's cost
// between brackets, what it owes and what is left to pay.
TEST_P(SubscriptionsTest, RecapNumbersTheShowsAndEndsWithWhatTheFamilyOwes) {
    if (IsSkipped())
        return;
    db.conn().exec("UPDATE SAISONS SET SAISON_nombre_saison = 2 WHERE Enr = ?", {seasonRow});
    SheetController& s = subscription();
    auto money = [](qint64 units) { return activity::currencyText(Money::fromUnits(units)); };
    QStringList texts;
    for (const activity::framework::RecapRow& row : s.recap(s.rules().sheet().countCaption))
        texts << row.text;
    ASSERT_EQ(texts.size(), 19) << qPrintable(texts.join(QLatin1Char('|')));
    EXPECT_EQ(texts.mid(3, 3), (QStringList{QStringLiteral("Nombre d' abonnements souscrits :"),
                                            QStringLiteral("par Saison : 1/2"),
                                            QString::fromUtf8("par Année : 1")}));
    EXPECT_EQ(texts.mid(9, 3),
              (QStringList{QString::fromUtf8("Coût adhérent"), QStringLiteral("Spectacles"),
                           QString::fromUtf8("01 - Carte adhésion = ") + money(20)}));
    EXPECT_TRUE(texts[12].startsWith(QStringLiteral("02 - "))) << qPrintable(texts[12]);
    EXPECT_TRUE(texts[13].endsWith(QStringLiteral(" = ") + money(25))) << qPrintable(texts[13]);
    EXPECT_EQ(texts.mid(14), (QStringList{QStringLiteral("Participation = ") + money(-30),
                                          QLatin1Char('(') + money(30) + QLatin1Char(')'),
                                          money(30), QStringLiteral("Reste à payer"), money(30)}));
    const QList<activity::framework::RecapRow> rows = s.recap(QString());
    EXPECT_EQ((QList<int>{rows[15].level, rows[16].level, rows[16].pointSize}),
              (QList<int>{1, 1, 14}));

    // A withdrawal accepted at a date: the family owes what the withdrawal keeps, not its cost.
    ui::Panel& costs = s.costsPanel();
    costs.setValue("ANNULATION_date", QStringLiteral("20/03/24"), ui::Origin::Program);
    costs.setValue("ANNULATION_cout_activite", QStringLiteral("10"), ui::Origin::Program);
    costs.require("ANNULATION_accord").setChecked(true);
    texts.clear();
    for (const activity::framework::RecapRow& row : s.recap(QString())) texts << row.text;
    ASSERT_EQ(texts.size(), 19);
    EXPECT_EQ(texts[15], QLatin1Char('(') + money(30) + QLatin1Char(')'));
    EXPECT_EQ(texts[16], money(10));

    // No season covers the offer's start: the recap stops at the year and season.
    db.conn().exec("DELETE FROM SAISONS");
    SheetController& t = subscription();
    EXPECT_EQ(t.recap(QString()).size(), 3);
}

TEST_P(SubscriptionsTest, OfferMacroSetsTheShareAndMayRewriteTheLines) {
    if (IsSkipped())
        return;
    db.conn().exec("UPDATE ABONNEMENTS SET ABONNEMENT_vba = 'Remise'");
    QVariantList seen;
    services.macros.on("Fonctions", "Remise", [&](QVariantList& args) {
        seen = args;
        // One line less, a new total and a share of 45.
        for (int i = 1; i <= 4; ++i) {
            QVariantList a = args[i].toList();
            a.removeLast();
            args[i] = a;
        }
        args[5] = 35.0;
        args[6] = 45.0;
        return core::MacroResult{true, {}, {}};
    });
    SheetController& s = subscription();
    ASSERT_EQ(seen.size(), 7);
    EXPECT_EQ(seen[0].toString(), QStringLiteral("Formule 2"));
    const QVariantList keys = seen[1].toList();
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys[1].toLongLong(), 0);  // the card
    EXPECT_EQ(keys[2].toLongLong(), singleShow);
    EXPECT_EQ(keys[3].toLongLong(), classShow);
    EXPECT_EQ(s.registration().lines.size(), 2);
    EXPECT_EQ(s.registration().lines[1].key, singleShow);
    EXPECT_EQ(s.registration().total, Money::fromUnits(35));
    EXPECT_EQ(s.registration().council, Money::fromUnits(45));

    struct Case {
        const char* name;
        core::FakeMacroRunner::Handler handler;
    };
    for (const Case& c : {Case{"failing",
                               [](QVariantList&) {
                                   return core::MacroResult{false, {}, "erreur"};
                               }},
                          Case{"unequal arrays", [](QVariantList& args) {
                                   args[2] = QVariantList{QVariant()};
                                   args[6] = 50.0;
                                   return core::MacroResult{true, {}, {}};
                               }}}) {
        SCOPED_TRACE(c.name);
        services.macros.on("Fonctions", "Remise", c.handler);
        SheetController& f = subscription();
        EXPECT_EQ(f.registration().council, Money());
        EXPECT_EQ(f.registration().total, Money::fromUnits(60));
        EXPECT_EQ(f.registration().lines.size(), 3);
    }
    ASSERT_FALSE(services.status.statusMessages().empty());
    EXPECT_TRUE(services.status.statusMessages().back().contains("Remise"));
}

TEST_P(SubscriptionsTest, FormulaWithoutPriceSlotKeepsThePreviousFigures) {
    if (IsSkipped())
        return;
    SheetController& s = subscription();
    ASSERT_EQ(s.registration().total, Money::fromUnits(60));
    const qint64 sixth = insert("ABONNEMENTS_tarif", {{"ABONNEMENT_id", offer},
                                                      {"ABONNEMENT_ligne", 6},
                                                      {"ABONNEMENT_libelle", "Formule 6"},
                                                      {"ABONNEMENT_participation", "99"}});
    s.setFormula(sixth);
    EXPECT_EQ(s.registration().total, Money::fromUnits(60));
    EXPECT_EQ(s.registration().council, Money::fromUnits(30));
}

TEST_P(SubscriptionsTest, Checks) {
    if (IsSkipped())
        return;
    struct Case {
        const char* name;
        const char* update;
        std::function<void(SheetController&)> edit;
        const char* message;
        const char* key;
    };
    const QList<Case> cases = {
        {"no subscriber", "", [](SheetController& s) { s.setTicked(1, false); },
         "Vous devez sélectionner au moins un participant", "PARTICIPANTS"},
        {"minimum",
         "UPDATE ABONNEMENTS_tarif SET ABONNEMENT_minimum = 3",
         {},
         "Le nombre minimum de spectacles est 3 !",
         "ABONNEMENT_minimum"},
        {"maximum",
         "UPDATE ABONNEMENTS_tarif SET ABONNEMENT_maximum = 1",
         {},
         "Le nombre maximum de spectacles est 1 !",
         "ABONNEMENT_maximum"},
        {"no star rule", "UPDATE ABONNEMENTS SET ABONNEMENT_controle = 0",
         [&](SheetController&) {
             db.conn().exec("UPDATE ABONNEMENTS_tarif SET ABONNEMENT_nombre = 1");
         },
         "", ""},
        {"stars at least", "UPDATE ABONNEMENTS SET ABONNEMENT_controle = 1",
         [&](SheetController&) {
             db.conn().exec("UPDATE ABONNEMENTS_tarif SET ABONNEMENT_nombre = 1");
         },
         "Le nombre minimum d'étoiles est 1 !", "ABONNEMENT_controle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().exec(
            "UPDATE ABONNEMENTS_tarif SET ABONNEMENT_minimum = 0, ABONNEMENT_maximum "
            "= 0, ABONNEMENT_nombre = 0");
        db.conn().exec("UPDATE ABONNEMENTS SET ABONNEMENT_controle = 2");
        if (*c.update)
            db.conn().exec(c.update);
        SheetController& s = subscription();
        if (c.edit)
            c.edit(s);
        s.refresh();
        const auto failure = s.check(1);
        if (!*c.message) {
            EXPECT_FALSE(failure) << qPrintable(failure->message);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
        EXPECT_EQ(failure->focusKey, QString::fromLatin1(c.key));
    }
    // Two star shows where one at most is allowed.
    db.conn().exec("UPDATE ABONNEMENTS_tarif SET ABONNEMENT_nombre = 1");
    db.conn().exec("UPDATE ABONNEMENTS SET ABONNEMENT_controle = 2");
    db.conn().exec("UPDATE SPECTACLES SET BILLETTERIE_etoile = ?", {true});
    SheetController& s = subscription();
    ASSERT_TRUE(s.check(1));
    EXPECT_EQ(s.check(1)->message, QString::fromUtf8("Le nombre maximum d'étoiles est 1 !"));
}

TEST_P(SubscriptionsTest, SaveReloadAndPosting) {
    if (IsSkipped())
        return;
    ctx->settings.withoutAccounting = false;
    SheetController& s = subscription(QDate(2024, 3, 10));
    posting.refuse = true;
    EXPECT_FALSE(s.save().saved);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES").toInt(), 0);
    posting.refuse = false;
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES").toInt(), 1);
    ASSERT_EQ(posting.calls.size(), 2);
    EXPECT_EQ(posting.calls.last().label,
              QString::fromUtf8("Paul DURAND - Abonnement Théâtre du Parc"));

    auto column = [&](const char* c) {
        return scalar(QStringLiteral("SELECT %1 FROM ACTIVITES WHERE Enr = ?").arg(c), {saved.enr});
    };
    EXPECT_EQ(column("ACCORD_etat").toInt(), 1);
    EXPECT_EQ(column("ACCORD_date").toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(column("ACTIVITE_participant").toString(), QStringLiteral("Marie DURAND"));
    EXPECT_EQ(column("ACTIVITE_participantTable").toString(), QStringLiteral("CONJOINTS"));
    EXPECT_EQ(column("ADULTE_formule1").toLongLong(), formula);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_details WHERE DETAIL_id = ? AND "
                     "DETAIL_enr = ?",
                     {saved.enr, classShow})
                  .toInt(),
              1);

    // Reloaded: the same shows ticked by key, the spouse by register key after a rename.
    db.conn().exec("UPDATE CONJOINTS SET CONJOINT_prenoms = 'Marie-Anne'");
    ASSERT_TRUE(s.open(saved.enr, activity::kModify));
    const auto& r = s.registration();
    ASSERT_EQ(r.options.size(), 3);
    EXPECT_TRUE(r.options[0].ticked);
    EXPECT_TRUE(r.options[1].ticked);
    EXPECT_FALSE(r.options[2].ticked);
    EXPECT_EQ(r.ticked(), 1);
    EXPECT_TRUE(r.participants[1].ticked);
    EXPECT_EQ(r.total, Money::fromUnits(60));
    s.setOptionTicked(2, true);
    const auto again = s.save();
    ASSERT_TRUE(again.saved) << qPrintable(again.message);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM ACTIVITES_details WHERE DETAIL_id = ?", {saved.enr}).toInt(),
        4);
    EXPECT_EQ(column("TOTAL_total").toLongLong(), Money::fromUnits(100).raw());
}

// The merge data's 41 fields and the statement of a saved subscription whose offer has no end,
// then cancelled.
TEST_P(SubscriptionsTest, MergeFieldsAndStatement) {
    if (IsSkipped())
        return;
    SheetController& s = subscription(QDate(2024, 3, 10));
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    db.conn().exec("UPDATE ABONNEMENTS SET ABONNEMENT_date_fin = NULL");
    const activity::framework::SheetDescriptor& sheet = subscriptionRules->sheet();

    const activity::framework::RegistrationMergeData merge =
        activity::framework::buildMergeData(*ctx, sheet, {saved.enr});
    const QStringList names = merge.fields.split(QLatin1Char(','));
    ASSERT_EQ(names.size(), 41);
    EXPECT_EQ(
        names.mid(29, 12),
        QStringList({"centre_culturel", "abonnement", "participant", "spectacle_validite_du",
                     "spectacle_date_debut", "spectacle_validite_au", "spectacle_date_fin",
                     "total_reglements", "solde", "TOTAL_famille", "TOTAL_ce", "total_activite"}));
    ASSERT_EQ(merge.records.size(), 1u);
    const QVariantList& row = merge.records.front();
    ASSERT_EQ(row.size(), 41);
    const QStringList offerFields = {QString::fromUtf8("Théâtre du Parc"),
                                     "Formule 2",
                                     "Marie DURAND",
                                     QString::fromUtf8("Valable à partir du"),
                                     "01 janvier 2024",
                                     "",
                                     ""};
    for (int i = 0; i < offerFields.size(); ++i)
        EXPECT_EQ(row[29 + i].toString(), offerFields[i]) << names[29 + i].toStdString();

    db.conn().exec("UPDATE ABONNEMENTS SET ABONNEMENT_date_fin = ?", {QDate(2025, 6, 30)});
    db.conn().exec("UPDATE ACTIVITES SET ANNULATION_motif = 'Maladie'");
    const QList<activity::framework::RegistrationStatement> statements =
        activity::framework::buildStatements(*ctx, sheet, {{saved.enr}, false});
    ASSERT_EQ(statements.size(), 1);
    const activity::framework::RegistrationStatement& st = statements.front();
    EXPECT_EQ(st.state, QString::fromUtf8("Annulé"));
    EXPECT_EQ(st.headline, QString::fromUtf8("Théâtre du Parc Saison 2024/2025\n Formule 2"));
    const QList<QPair<QString, QString>> rows = {
        {"Service", ""}, {"Date achat", "10/03/2024"}, {"Participant", "Marie DURAND"}};
    EXPECT_EQ(st.rows, rows);
    // The card line has no number, the shows are numbered in order.
    QStringList numbers;
    for (const QStringList& line : st.details) numbers << line.value(1);
    EXPECT_EQ(numbers, QStringList({"", "1", "2"}));
}

// Each statement owns its share of the progress bar, moved on by the steps of its parts; a group
// row (0) only takes its share.
TEST_P(SubscriptionsTest, StatementProgressMovesByTheStepsOfItsParts) {
    if (IsSkipped())
        return;
    SheetController& s = subscription(QDate(2024, 3, 10));
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    services.status.clear();
    const auto statements =
        activity::framework::buildStatements(*ctx, subscriptionRules->sheet(), {{saved.enr, 0}});
    EXPECT_EQ(statements.size(), 1);
    EXPECT_EQ(services.status.progressValues(),
              (std::vector<int>{5, 6, 6, 8, 8, 10, 10, 13, 25, 50, 55, 100}));
}

QM_ON_EVERY_ENGINE(SubscriptionsTest);

}  // namespace
}  // namespace qm::activities::test
