// Sports licences on the shared sheet: the club's rate of the licence price up to its ceiling,
// the club's macros, the analytic budget, the household of the club's reference year, the checks
// and the save accepted on the registration date with its posting on the charge account.
#include "activities/sports_licences/licence_rules.h"
#include "activity_fixture.h"

namespace qm::activities::test {
namespace {

using activity::framework::Rate;
using activity::framework::SheetController;
using core::Money;

class SportsLicencesTest : public ActivityDbTest {
protected:
    void SetUp() override {
        ActivityDbTest::SetUp();
        if (IsSkipped())
            return;
        sports_licences::registerSportsLicences();
        insert("SAISONS", {{"SAISON_table", "LS"},
                           {"SAISON_date_debut", QDate(2023, 9, 1)},
                           {"SAISON_date_fin", QDate(2024, 8, 31)},
                           {"SAISON_annee", 2024},
                           {"SAISON_saison", "A"}});
        club = insert("LS", {{"LS_etablissement", "Judo club"},
                             {"LS_date_debut", QDate(2023, 9, 1)},
                             {"LS_participation", 0.5},
                             {"LS_plafond", "150"},
                             {"LS_charge_compte", "657000"},
                             {"LS_analytique2", "SPORT"},
                             {"LS_ir", 2024}});
        licenceRules = activity::framework::makeSheetRules("LS");
        ASSERT_TRUE(licenceRules);
    }

    SheetController& licence(const QString& price) {
        sheet_ = std::make_unique<SheetController>(*ctx, *licenceRules, &posting);
        sheet_->newRegistration();
        sheet_->setMember("M001");
        sheet_->setProduct(club);
        sheet_->setTicked(2, true);
        sports_licences::setLicencePrice(*sheet_, price);
        return *sheet_;
    }

    std::unique_ptr<activity::framework::SheetRules> licenceRules;
    std::unique_ptr<SheetController> sheet_;
    qint64 club = 0;
};

TEST(LicenceRate, ExactToTheCentHalfAwayFromZero) {
    struct Case {
        double fraction;
        const char* amount;
        const char* share;
    };
    for (const Case c :
         {Case{0.5, "150", "75"}, Case{0.3335, "100", "33.35"}, Case{0.3335, "10.01", "3.34"},
          Case{0.005, "1", "0.01"}, Case{0.1, "0.05", "0.01"}, Case{0.0, "100", "0"}}) {
        EXPECT_EQ(Rate::fromFraction(c.fraction).of(Money::parse(c.amount)), Money::parse(c.share))
            << c.fraction << " of " << c.amount;
    }
    EXPECT_TRUE(Rate::fromValue(QVariant()).isZero());
    EXPECT_TRUE(Rate::fromValue(QStringLiteral("abc")).isZero());
}

TEST_P(SportsLicencesTest, PricingTable) {
    if (IsSkipped())
        return;
    accounting.setBudget("SPORT", {});
    struct Case {
        const char* name;
        const char* update;  // on the club's row
        const char* price;
        const char* total;
        const char* share;
        qint64 ceiling = 150;
    };
    const QList<Case> cases = {
        {"ceiling below the price", "", "180", "180", "75"},
        {"expression, no ceiling", "LS_plafond = NULL", "100+20", "120", "60"},
        {"ceiling above the price", "", "120", "120", "60", 500},
        {"no rate", "LS_participation = NULL", "120", "120", "0"},
        {"no price", "", "", "0", "0"},
        {"33,35 %", "LS_participation = 0.3335, LS_plafond = NULL", "10.01", "10.01", "3.34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().exec("UPDATE LS SET LS_participation = 0.5, LS_plafond = ?",
                       {QVariant::fromValue(Money::fromUnits(c.ceiling))});
        if (*c.update)
            db.conn().exec(QStringLiteral("UPDATE LS SET %1").arg(c.update));
        SheetController& s = licence(c.price);
        EXPECT_EQ(s.registration().total, Money::parse(c.total));
        EXPECT_EQ(s.registration().council, Money::parse(c.share));
        EXPECT_EQ(s.registration().family, Money::parse(c.total) - Money::parse(c.share));
    }
}

TEST_P(SportsLicencesTest, MacrosAndBudget) {
    if (IsSkipped())
        return;
    // The club's macro gives the share; the cost stays the licence price.
    db.conn().exec("UPDATE LS SET LS_vba = 'Forfait'");
    services.macros.returns("Fonctions", "Forfait", 40.004);
    SheetController& s = licence("120");
    EXPECT_EQ(s.registration().total, Money::fromUnits(120));
    EXPECT_EQ(s.registration().council, Money::fromUnits(40));
    EXPECT_EQ(s.registration().family, Money::fromUnits(80));
    // A macro answering 0 leaves the rate to decide.
    services.macros.returns("Fonctions", "Forfait", 0);
    s.refresh();
    EXPECT_EQ(s.registration().council, Money::fromUnits(60));

    // The second macro works on the share; a negative answer ends as 0.
    db.conn().exec("UPDATE LS SET LS_vba = NULL, LS_vba2 = 'Ajuste'");
    services.macros.returns("Fonctions", "Ajuste", -5);
    SheetController& t = licence("120");
    EXPECT_EQ(t.registration().council, Money());
    EXPECT_EQ(t.registration().family, Money::fromUnits(120));

    // A budget already spent by earlier licences of the year.
    db.conn().exec("UPDATE LS SET LS_vba2 = NULL");
    activity::AnalyticBudget budget;
    budget.budget = QStringLiteral("100");
    accounting.setBudget("SPORT", budget);
    insert("ACTIVITES", {{"ACTIVITE_table", "LS"},
                         {"ACTIVITE_id", club},
                         {"ACTIVITE_matricule", "M002"},
                         {"ACTIVITE_annee", 2024},
                         {"ACCORD_etat", 1},
                         {"TOTAL_ce", QVariant::fromValue(Money::fromUnits(100))}});
    SheetController& u = licence("120");
    EXPECT_EQ(u.registration().council, Money());
    EXPECT_EQ(u.registration().family, Money::fromUnits(120));
}

TEST_P(SportsLicencesTest, ChecksNameTheItem) {
    if (IsSkipped())
        return;
    SheetController& s = licence("");
    ASSERT_TRUE(s.check(1));
    EXPECT_EQ(s.check(1)->message, QStringLiteral("Le montant est obligatoire"));
    EXPECT_EQ(s.check(1)->focusKey, QStringLiteral("ENFANT_ticket1"));
    sports_licences::setLicencePrice(s, "80");
    s.setTicked(2, false);
    ASSERT_TRUE(s.check(1));
    EXPECT_EQ(s.check(1)->focusKey, QStringLiteral("PARTICIPANTS"));

    sheet_ = std::make_unique<SheetController>(*ctx, *licenceRules, &posting);
    sheet_->newRegistration();
    sheet_->setMember("M001");
    ASSERT_TRUE(sheet_->check(1));
    EXPECT_EQ(sheet_->check(1)->message, QString::fromUtf8("L'établissement est obligatoire"));
    EXPECT_EQ(sheet_->check(1)->focusKey, QStringLiteral("ACTIVITE_id"));
}

TEST_P(SportsLicencesTest, SaveReloadKeepsTheHouseholdOfTheClubYear) {
    if (IsSkipped())
        return;
    ctx->settings.withoutAccounting = false;
    SheetController& s = licence("180");
    s.setExtra("ADULTE_numero1", "L-42");
    s.setRegistrationDate(QDate(2024, 3, 12));
    s.setState(0);  // accepted at once, whatever is asked
    const auto saved = s.save();
    ASSERT_TRUE(saved.saved) << qPrintable(saved.message);
    ASSERT_EQ(posting.calls.size(), 1);
    EXPECT_EQ(posting.calls[0].label, QStringLiteral("Paul DURAND - LS Judo club"));
    auto column = [&](const char* c) {
        return scalar(QStringLiteral("SELECT %1 FROM ACTIVITES WHERE Enr = ?").arg(c), {saved.enr});
    };
    EXPECT_EQ(column("ACCORD_etat").toInt(), 1);
    EXPECT_EQ(column("ACCORD_date").toDate(), QDate(2024, 3, 12));
    EXPECT_EQ(column("ADULTE_numero1").toString(), QStringLiteral("L-42"));
    EXPECT_EQ(
        scalar("SELECT PARTICIPANT_table FROM ACTIVITES_participants WHERE PARTICIPANT_id = ?",
               {saved.enr})
            .toString(),
        QStringLiteral("ENFANTS"));

    // The child leaves the household of the club's year: the saved licence still names him.
    db.conn().exec("UPDATE ENFANTS SET ENFANT_annee = 2023 WHERE ENFANT_prenoms = 'Hugo'");
    ASSERT_TRUE(s.open(saved.enr, activity::kModify));
    const auto& r = s.registration();
    EXPECT_EQ(r.extra.value("ENFANT_ticket1").value<Money>(), Money::fromUnits(180));
    EXPECT_EQ(r.council, Money::fromUnits(75));
    EXPECT_EQ(r.ticked(), 1);
    ASSERT_TRUE(r.firstTicked());
    EXPECT_EQ(r.firstTicked()->firstNames, QStringLiteral("Hugo"));
    const auto again = s.save();
    ASSERT_TRUE(again.saved) << qPrintable(again.message);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM ACTIVITES_participants WHERE PARTICIPANT_id = ?", {saved.enr})
            .toInt(),
        1);
}

QM_ON_EVERY_ENGINE(SportsLicencesTest);

}  // namespace
}  // namespace qm::activities::test
