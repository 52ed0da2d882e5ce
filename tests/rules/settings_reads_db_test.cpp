#include "rules/settings_reads.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/services/user_settings.h"
#include "db_rows.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::test::insertRow;

namespace {

class UserLookups : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(UserLookups);

class SettingsReads : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(SettingsReads);

TEST_P(UserLookups, FoundByLoginWithoutCase) {
    qm::test::TestDatabase db;
    auto& c = db.conn();
    insertRow(c, "UTILISATEURS",
              {{"UTIL_code", "CPT"},
               {"UTIL_login", "COMPTA"},
               {"UTIL_nom", "Claire"},
               {"UTIL_groupe", 15},
               {"UTIL_modules_uniquement", true}});
    EXPECT_EQ(currentUserName(&c, "admin"), "Administrateur");
    EXPECT_EQ(currentUserName(&c, ""), "");
    EXPECT_EQ(currentUserName(&c, "personne"), "");
    EXPECT_FALSE(isAccountingOnlyUser(&c, "Admin"));  // level 3
    EXPECT_TRUE(isAccountingOnlyUser(&c, "compta"));
    EXPECT_FALSE(isModulesOnlyUser(&c, "admin"));
    EXPECT_TRUE(isModulesOnlyUser(&c, "Compta"));
    EXPECT_FALSE(isModulesOnlyUser(&c, "personne"));

    // No Gestion database: empty answers, no query.
    EXPECT_EQ(currentUserName(nullptr, "admin"), "");
    EXPECT_FALSE(isModulesOnlyUser(nullptr, "admin"));
    EXPECT_FALSE(isAccountingOnlyUser(nullptr, "compta"));

    // A restriction that cannot be read is kept.
    c.exec("ALTER TABLE UTILISATEURS RENAME TO UTILISATEURS_ailleurs");
    EXPECT_TRUE(isModulesOnlyUser(&c, "admin"));
}

TEST_P(SettingsReads, OptionsAndLicenceColumns) {
    qm::test::TestDatabase db;
    auto& c = db.conn();
    EXPECT_FALSE(getOptionFlag(c, "OD_etage"));  // no options row yet
    EXPECT_FALSE(restaurantOptions(c));
    insertRow(c, "OPTIONS",
              {{"OPTION_vba_points", true},
               {"OPTION_forfait_enfance", false},
               {"OD_restauration", true},
               {"OD_etage", false},
               {"OD_etage2", "Tickets repas"},
               {"PARTNERJOUET_programme", "/nulle/part/jouets"}});
    EXPECT_TRUE(isPointsEnabled(c));
    EXPECT_FALSE(isChildPackageEnabled(c));
    EXPECT_TRUE(getOptionFlag(c, "od_restauration"));
    EXPECT_TRUE(restaurantOptions(c));
    EXPECT_EQ(partnerProgram(c), "");
    QTemporaryDir dir;
    const QString program = dir.filePath("jouets");
    QFile(program).open(QIODevice::WriteOnly);
    c.exec("UPDATE OPTIONS SET PARTNERJOUET_programme = ?, OD_etage2 = ?", {program, "Étage"});
    EXPECT_EQ(partnerProgram(c), program);
    EXPECT_FALSE(restaurantOptions(c));
    EXPECT_THROW(getOptionFlag(c, "OPTION_inconnue"), std::invalid_argument);

    c.exec(
        "UPDATE LICENCE SET GMAIL = 1, GMAIL_SMTP = ?, GMAIL_PORT = 587, "
        "REVENU_impot_justifie = 0, REVENU_ad_non_a_charge = 1",
        {"smtp.exemple.fr"});
    EXPECT_TRUE(isGmailEnabled(c));
    EXPECT_EQ(getLicenceSetting(c, "GMAIL_SMTP"), "smtp.exemple.fr");
    EXPECT_EQ(getLicenceSetting(c, "GMAIL_PORT"), "587");
    EXPECT_EQ(getLicenceSetting(c, "ACD_body"), "");
    EXPECT_TRUE(isLicenceFlagOff(c, "REVENU_impot_justifie"));
    EXPECT_FALSE(isLicenceFlagOff(c, "REVENU_ad_non_a_charge"));
    EXPECT_FALSE(isBilletteriesEnabled());

    c.exec(
        "UPDATE LICENCE SET LICENCE_nom = ?, LICENCE_cp = ?, LICENCE_fax = ?, "
        "ELIGIBILITE_vba = ?, ELIGIBILITE_vba2 = 1, ECHEANCE_nombre = 0",
        {"CE Exemple", "69000", "0400000000", "Eligible"});
    const LicenceSettings s = loadLicenceSettings(c);
    EXPECT_EQ(licenseeHeader(s), "CE Exemple - 69000");
    EXPECT_EQ(s.eligibiliteVba, "Eligible");
    EXPECT_TRUE(s.eligibiliteVba2);
    EXPECT_EQ(s.echeanceNombre, 12);
}

TEST(SettingsComposition, HeaderAndLogo) {
    LicenceSettings s;
    s.agrement = "AG-12";
    EXPECT_EQ(licenseeHeader(s), "\nAG-12");
    s.nom = "CE";
    s.email = "ce@x.fr";
    s.fax = "04";
    EXPECT_EQ(licenseeHeader(s), "CE - ce@x.fr\nAG-12");

    QTemporaryDir dir;
    s.logoPortrait = dir.filePath("logo.png");
    QFile(s.logoPortrait).open(QIODevice::WriteOnly);
    s.logoPaysage = dir.filePath("absent.png");
    EXPECT_EQ(logoPath(s, 0), s.logoPortrait);
    EXPECT_EQ(logoPath(s, 1), "");
}

TEST(SettingsComposition, PerUserPreferences) {
    qm::core::MemoryUserSettings settings("ADMIN");
    EXPECT_FALSE(isConciergerieEnabled(settings));
    EXPECT_EQ(printAlternateColor(settings, 123), 123);
    EXPECT_FALSE(useCalendar2(settings));

    settings.setValue("Activités", "Conciergerie", "1");
    settings.setValue("Personnalisation/Ergonomie", "PrintBackColorAlternate", "&H0000FF00&");
    settings.setValue("Personnalisation/Ergonomie", "Calendrier2", "-1");
    EXPECT_TRUE(isConciergerieEnabled(settings));
    EXPECT_EQ(printAlternateColor(settings, 123), 0xFF00);
    EXPECT_TRUE(useCalendar2(settings));
    settings.setValue("Personnalisation/Ergonomie", "PrintBackColorAlternate", "0");
    EXPECT_EQ(printAlternateColor(settings, 123), 0);
    settings.setValue("Personnalisation/Ergonomie", "PrintBackColorAlternate", "&HFFFFFFFF&");
    EXPECT_EQ(printAlternateColor(settings, 123), -1);

    EXPECT_EQ(activityModuleNames().size(), 36);
    EXPECT_EQ(activityModuleNames().indexOf("Conciergerie"), 12);
}

}  // namespace
