// Child package, family holidays, media loans, working days and payment modes.
#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/french_format.h"
#include "db_rows.h"
#include "rules/child_package.h"
#include "rules/media_loan.h"
#include "rules/payment_modes.h"
#include "rules/working_days.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::core::Money;
using qm::test::euros;
using qm::test::insertRow;
using qm::test::nullValue;
using qm::test::Row;

namespace {

class Lookups : public qm::test::EngineTest {
protected:
    qm::data::Connection& conn() { return db.conn(); }
    qm::test::TestDatabase db;
};
QM_ON_EVERY_ENGINE(Lookups);

TEST_P(Lookups, ChildPackageUsedWithinAPeriod) {
    const qint64 package = insertRow(conn(), "ACD",
                                     {{"ACD_date_debut", QDate(2024, 1, 1)},
                                      {"ACD_libelle", "Piscine"},
                                      {"ACD_forfait_enfance", true}});
    const qint64 other = insertRow(conn(), "ACD",
                                   {{"ACD_date_debut", QDate(2024, 1, 1)},
                                    {"ACD_libelle", "Zoo"},
                                    {"ACD_forfait_enfance", true}});
    const qint64 plain = insertRow(
        conn(), "ACD", {{"ACD_date_debut", QDate(2024, 1, 1)}, {"ACD_libelle", "Cinéma"}});
    auto use = [&](const QString& code, qint64 product, const QDate& start, const QVariant& amount,
                   qint64 child = 7) {
        const qint64 r = insertRow(conn(), "ACTIVITES",
                                   {{"ACTIVITE_table", code},
                                    {"ACTIVITE_id", product},
                                    {"ACTIVITE_date_debut", start},
                                    {"ACCORD_etat", 0}});
        insertRow(conn(), "ACTIVITES_participants",
                  {{"PARTICIPANT_id", r},
                   {"PARTICIPANT_enr", child},
                   {"PARTICIPANT_forfait_enfance", amount}});
    };
    use("ACD", package, {2023, 9, 1}, euros(10));
    use("acd", package, {2024, 8, 31}, euros(20));
    use("ACD", other, {2024, 3, 1}, euros(5));
    use("ACD", other, {2024, 3, 2}, nullValue());
    use("ACD", plain, {2024, 3, 1}, euros(100));
    use("Voyages", package, {2024, 3, 1}, euros(100));
    use("ACD", package, {2024, 3, 1}, euros(100), 8);  // another child

    EXPECT_EQ(childPackageUsed(conn(), "0", "7", "01/09/2023", "31/08/2024"), Money::fromUnits(35));
    EXPECT_EQ(childPackageUsed(conn(), QString::number(package), "7", "01/09/2023", "31/08/2024"),
              Money::fromUnits(5));
    EXPECT_EQ(childPackageUsed(conn(), "0", "7", "02/09/2023", ""), Money::fromUnits(25));
    EXPECT_EQ(childPackageUsed(conn(), "0", "7", "", "31/08/2024"), Money());

    EXPECT_FALSE(productChildPackage(conn(), QString::number(package)));  // option off
    insertRow(conn(), "OPTIONS", {{"OPTION_forfait_enfance", true}});
    EXPECT_TRUE(productChildPackage(conn(), QString::number(package)));
    EXPECT_FALSE(productChildPackage(conn(), QString::number(plain)));
    EXPECT_FALSE(productChildPackage(conn(), ""));
}

TEST_P(Lookups, FamilyHolidaySeasonsGridsAndFormulas) {
    auto season = [&](int year, const char* label, const QDate& from, const QDate& to) {
        insertRow(conn(), "SAISONS",
                  {{"SAISON_table", "VF"},
                   {"SAISON_annee", year},
                   {"SAISON_saison", label},
                   {"SAISON_date_debut", from},
                   {"SAISON_date_fin", to.isValid() ? QVariant(to) : QVariant()}});
    };
    season(2023, "1", {2023, 1, 1}, {2023, 12, 31});
    season(2024, "1", {2024, 1, 1}, {2024, 6, 30});
    season(2024, "2", {2024, 7, 1}, {2024, 12, 31});
    season(2025, "1", {2025, 1, 1}, {});
    insertRow(conn(), "SAISONS",
              {{"SAISON_table", "Voyages"},
               {"SAISON_annee", 2030},
               {"SAISON_date_debut", QDate(2020, 1, 1)}});
    insertRow(conn(), "VF_grilles",
              {{"GRILLE_annee", 2024}, {"GRILLE_id", 2}, {"GRILLE_libelle", "Grille été"}});
    insertRow(
        conn(), "VF_formules",
        {{"FORMULE_annee", 2024}, {"FORMULE_id", 3}, {"FORMULE_libelle", "Pension complète"}});

    EXPECT_EQ(vfYears(conn()), "2025;2024;2023");
    EXPECT_EQ(vfYearsWithGrids(conn()), "2025;2024;2023");
    EXPECT_EQ(vfGridLabel(conn(), "2024", "2"), "Grille été");
    EXPECT_EQ(vfGridLabel(conn(), "2024", ""), "");

    QString number = "avant";
    EXPECT_EQ(vfSeasonOf(conn(), "15/08/2024", &number), "2024");
    EXPECT_EQ(number, "2");
    number = "avant";
    EXPECT_EQ(vfSeasonOf(conn(), "15/08/2022", &number), "");
    EXPECT_EQ(number, "avant");
    EXPECT_EQ(vfSeasonOf(conn(), "01/01/2040"), "2025");  // open-ended season
    EXPECT_EQ(vfFormulaLabel(conn(), "01/03/2024", 3), "Pension complète");
    EXPECT_EQ(vfFormulaLabel(conn(), "01/03/2022", 3), "");
    EXPECT_EQ(vfFormulaLabel(conn(), "01/03/2024", 4), "");
}

TEST_P(Lookups, MediaLoanPrices) {
    const QDate loan(2024, 6, 30);
    auto article = [&](const char* id, const char* type, const QDate& bought,
                       const QVariant& value) {
        insertRow(conn(), "MEDIA_articles",
                  {{"MEDIA_id", id},
                   {"MEDIA_type", type},
                   {"MEDIA_support", "Papier"},
                   {"MEDIA_achat_date", bought},
                   {"MEDIA_valeur", value}});
    };
    auto rule = [&](const char* type, const char* tariff, const QVariant& nature = {}) {
        insertRow(conn(), "MEDIA_parametres",
                  {{"MEDIA_type", type},
                   {"MEDIA_support", "Papier"},
                   {"MEDIA_tarif", tariff},
                   {"MEDIA_date_debut", QDate(2024, 1, 1)},
                   {"MEDIA_date_fin", QDate(2024, 6, 30)},
                   {"MEDIA_nouveaute_jours", 30},
                   {"MEDIA_nature", nature}});
    };
    auto tariff = [&](const char* name, Row prices) {
        prices << QPair<QString, QVariant>("MEDIA_tarif", name)
               << QPair<QString, QVariant>("MEDIA_date_debut", QDate(2024, 6, 30))
               << QPair<QString, QVariant>("MEDIA_produit_compte", "706100")
               << QPair<QString, QVariant>("MEDIA_analytique", "0");
        insertRow(conn(), "MEDIA_tarifs", prices);
    };
    rule("Livre", "Livres");
    rule("BD", "BD");
    rule("Revue", "Revues", "Abonnement");  // a rule with a nature never prices
    tariff("Livres", {{"MEDIA_normal_montant", euros(1.5)}, {"MEDIA_nouveaute_pourcentage", 0.1}});
    tariff("BD", {{"MEDIA_normal_montant", euros(2)}, {"MEDIA_normal_pourcentage", 0.5}});
    tariff("Revues", {{"MEDIA_normal_montant", euros(9)}});
    article("L30", "Livre", loan.addDays(-30), euros(15));  // novelty: 10 % of 15
    article("L31", "Livre", loan.addDays(-31), euros(15));  // normal price
    article("L00", "Livre", loan, euros(15));               // bought the same day: novelty
    article("LFU", "Livre", loan.addDays(1), euros(15));    // bought later: normal
    article("LNV", "Livre", loan, nullValue());             // novelty rate without value
    article("B01", "BD", loan.addDays(-100), euros(10));    // amount wins over the rate
    article("R01", "Revue", loan.addDays(-100), euros(10));

    const QString fifteenth = Money::fromDouble(1.5).toString(Money::Format::Standard);
    const struct {
        const char* id;
        QString price;
    } cases[] = {
        {"L30", fifteenth}, {"L31", "1,5"}, {"L00", fifteenth}, {"LFU", "1,5"},
        {"LNV", "1,5"},     {"B01", "2"},   {"R01", ""},        {"XXX", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mediaLoanPrice(conn(), c.id, "30/06/2024", "", false), c.price) << c.id;
    EXPECT_EQ(mediaLoanPrice(conn(), "L31", "01/07/2024", "", false), "");  // rule ended
    EXPECT_EQ(mediaLoanPrice(conn(), "L31", "29/06/2024", "", false), "");  // tariff not begun

    QString account = "avant", analytic = "avant";
    EXPECT_EQ(mediaLoanPrice(conn(), "L31", "pas une date", "", true, &account, &analytic), "");
    EXPECT_EQ(account, "avant");
    EXPECT_EQ(mediaLoanPrice(conn(), "L31", "30/06/2024", "M1", true, &account, &analytic), "1,5");
    EXPECT_EQ(account, "706100");
    EXPECT_EQ(analytic, "");  // a stored "0" stands for none
}

TEST_P(Lookups, WorkingDaysReadThePublicHolidays) {
    conn().exec("DELETE FROM JOURS_FERIES");
    for (const QDate& d : {QDate(2024, 7, 14), QDate(2024, 7, 15)})
        insertRow(conn(), "JOURS_FERIES", {{"JOUR_FERIE_date", d}});
    const struct {
        const char* from;
        const char* to;
        int days;
    } cases[] = {
        {"01/07/2024", "07/07/2024", 5},
        {"01/07/2024", "31/07/2024", 22},  // 14 July on a Sunday
                                           // changes nothing
        {"15/07/2024", "15/07/2024", 0},
        {"10/07/2024", "01/07/2024", 1},
        {"", "31/07/2024", 0},
        {"01/07/2024", "fin", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workingDaysBetween(conn(), c.from, c.to), c.days) << c.from << " " << c.to;
}

TEST_P(Lookups, NewDatabaseKnowsThisYearsAndNextYearsHolidays) {
    const int year = QDate::currentDate().year();
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM JOURS_FERIES").toInt(), 22);
    EXPECT_TRUE(conn()
                    .scalar("SELECT 1 FROM JOURS_FERIES WHERE JOUR_FERIE_date = ?",
                            {QDate(year + 1, 12, 25)})
                    .isValid());
    // 1 May of this year is a holiday, and a working day no more.
    const QString may = qm::core::formatFrenchDate(QDate(year, 5, 1));
    EXPECT_EQ(workingDaysBetween(conn(), may, may), 0);
}

TEST_P(Lookups, PaymentModes) {
    auto mode = [&](const char* id, Row extra) {
        extra.prepend({"MODE_id", id});
        insertRow(conn(), "MODES_reglement", extra);
    };
    mode("VIR", {{"MODE_compte1", "512000"},
                 {"MODE_intitule1", "Banque"},
                 {"MODE_journal1", "BQ"},
                 {"MODE_compte2", "512100"},
                 {"MODE_journal2", "BQ2"}});
    mode("CHQ", {{"MODE_compte1", "511000"},
                 {"MODE_intitule1", "Chèques"},
                 {"MODE_compte2", "512000"},
                 {"MODE_intitule2", "Banque"},
                 {"MODE_journal2", "BQ"}});
    mode("ESP", {{"MODE_compte1", ""}});

    EXPECT_EQ(paymentModeList(conn()), ";CHQ;ESP;VIR");
    EXPECT_EQ(paymentModesWithSecondAccount(conn(), false), ";VIR");
    EXPECT_EQ(paymentModesWithSecondAccount(conn(), true), ";CHQ");

    QString label = "avant";
    EXPECT_EQ(paymentModeAccount(conn(), "VIR", "2", &label), "512100");
    EXPECT_EQ(label, "X");
    EXPECT_EQ(paymentModeAccount(conn(), "VIR", "1"), "512000");
    label = "avant";
    EXPECT_EQ(paymentModeAccount(conn(), "NON", "1", &label), "");
    EXPECT_EQ(label, "avant");
    EXPECT_EQ(paymentModeJournal(conn(), "CHQ", "2"), "BQ");
    EXPECT_EQ(paymentModeJournal(conn(), "CHQ", "1"), "");
    EXPECT_EQ(paymentModeJournal(conn(), "NON", "1"), "");
    EXPECT_TRUE(paymentModeHasAccount(conn(), "CHQ"));
    EXPECT_FALSE(paymentModeHasAccount(conn(), "ESP"));
    EXPECT_FALSE(paymentModeHasAccount(conn(), "NON"));
}

}  // namespace
