#include "app/app_settings.h"

#include <gtest/gtest.h>

#include "data/connection.h"
#include "support/test_database.h"

using qm::app::AppSettings;
using qm::app::loadSettings;
using qm::test::TestDatabase;

namespace {

class SettingsTest : public qm::test::EngineTest {
protected:
    void setLicence(const QString& column, const QVariant& value) {
        db.conn().exec(QStringLiteral("UPDATE LICENCE SET %1 = ?").arg(column), {value});
    }
    void setOption(const QString& column, const QVariant& value) {
        if (db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")).toInt() == 0)
            db.conn().exec(QStringLiteral("INSERT INTO OPTIONS (OD_interim) VALUES (0)"));
        db.conn().exec(QStringLiteral("UPDATE OPTIONS SET %1 = ?").arg(column), {value});
    }
    TestDatabase db;
};
QM_ON_EVERY_ENGINE(SettingsTest);

}  // namespace

TEST_P(SettingsTest, RowIsReadTypedWithItsDefaults) {
    setLicence(QStringLiteral("LICENCE_nom"), QStringLiteral("CSE Exemple"));
    setLicence(QStringLiteral("TIMEOUT"), 15);
    setLicence(QStringLiteral("TIMEOUT_app"), 0);
    setLicence(QStringLiteral("ECHEANCE_nombre"), 6);
    setLicence(QStringLiteral("VINDRAXON_temporisation"), 1.5);
    setLicence(QStringLiteral("COMPTA_encaissement_decaissement"), true);
    setLicence(QStringLiteral("ACTIVITES_date_debut"), QDate(2024, 9, 1));

    const AppSettings s = loadSettings(db.conn());
    EXPECT_TRUE(s.hasRow());
    EXPECT_EQ(s.organisationName(), QStringLiteral("CSE Exemple"));
    EXPECT_EQ(s.idleTimeoutMinutes(), 15);
    EXPECT_EQ(s.messageSeconds(), 30);  // 0 stored
    EXPECT_EQ(s.number(QStringLiteral("TIMEOUT_win")), 60);
    EXPECT_EQ(s.number(QStringLiteral("ECHEANCE_nombre")), 6);
    EXPECT_DOUBLE_EQ(s.real(QStringLiteral("VINDRAXON_temporisation")), 1.5);
    EXPECT_TRUE(s.cashBasis());
    EXPECT_FALSE(s.flag(QStringLiteral("NOTlog")));
    EXPECT_EQ(s.text(QStringLiteral("INSCRIPTIONS_aperçu")), QStringLiteral("Toutes"));
    EXPECT_EQ(s.text(QStringLiteral("ACTIVITES_date_debut")), QStringLiteral("01/09/2024"));
    // Names are looked up without case.
    EXPECT_EQ(s.text(QStringLiteral("licence_NOM")), QStringLiteral("CSE Exemple"));
}

TEST_P(SettingsTest, ZeroOrNullTakeTheBuiltInDefaults) {
    setLicence(QStringLiteral("ECHEANCE_nombre"), 0);
    setLicence(QStringLiteral("VINDRAXON_temporisation"), QVariant());
    setLicence(QStringLiteral("TIMEOUT_app"), QVariant());
    setLicence(QStringLiteral("INSCRIPTIONS_aperçu"), QVariant());
    const AppSettings s = loadSettings(db.conn());
    EXPECT_EQ(s.number(QStringLiteral("ECHEANCE_nombre")), 12);
    EXPECT_DOUBLE_EQ(s.real(QStringLiteral("VINDRAXON_temporisation")), 3.0);
    EXPECT_EQ(s.messageSeconds(), 30);
    EXPECT_EQ(s.text(QStringLiteral("INSCRIPTIONS_aperçu")), QStringLiteral("Toutes"));
}

TEST_P(SettingsTest, NullAtReloadResetsToTheEmptyValueNotThePreviousOne) {
    setLicence(QStringLiteral("OD_revenus"), true);
    setLicence(QStringLiteral("OD_age_maxi"), 77);
    setLicence(QStringLiteral("REVENU_valeur_point"), 2.5);
    const AppSettings first = loadSettings(db.conn());
    EXPECT_TRUE(first.flag(QStringLiteral("OD_revenus")));
    EXPECT_EQ(first.number(QStringLiteral("OD_age_maxi")), 77);

    setLicence(QStringLiteral("OD_age_maxi"), QVariant());
    setLicence(QStringLiteral("REVENU_valeur_point"), QVariant());
    const AppSettings second = loadSettings(db.conn());
    EXPECT_EQ(second.number(QStringLiteral("OD_age_maxi")), 0);
    EXPECT_DOUBLE_EQ(second.real(QStringLiteral("REVENU_valeur_point")), 0.0);
    EXPECT_TRUE(second.flag(QStringLiteral("OD_revenus")));
}

TEST_P(SettingsTest, MissingRowGivesEmptyValuesAndTimeouts) {
    db.conn().exec(QStringLiteral("DELETE FROM LICENCE"));
    const AppSettings s = loadSettings(db.conn());
    EXPECT_FALSE(s.hasRow());
    EXPECT_TRUE(s.organisationName().isEmpty());
    EXPECT_EQ(s.messageSeconds(), 30);
    EXPECT_EQ(s.number(QStringLiteral("TIMEOUT_win")), 60);
    // These three defaults come with a row only.
    EXPECT_EQ(s.number(QStringLiteral("ECHEANCE_nombre")), 0);
    EXPECT_TRUE(s.text(QStringLiteral("INSCRIPTIONS_aperçu")).isEmpty());
}

TEST_P(SettingsTest, OptionCaptionsWithBuiltInDefaults) {
    const AppSettings none = loadSettings(db.conn());  // no OPTIONS row
    EXPECT_EQ(none.caption(QStringLiteral("OD_etage2")), QStringLiteral("Etage"));
    EXPECT_EQ(none.caption(QStringLiteral("REVENU_justifie2")), QStringLiteral("Impôt Jusfifié"));

    setOption(QStringLiteral("OD_agence2"), QStringLiteral("Site"));
    setOption(QStringLiteral("OD_secteur2"), QString(""));
    setOption(QStringLiteral("OD_service2"), QVariant());
    const AppSettings s = loadSettings(db.conn());
    EXPECT_EQ(s.caption(QStringLiteral("OD_agence2")), QStringLiteral("Site"));
    EXPECT_EQ(s.caption(QStringLiteral("OD_secteur2")), QString());  // empty, not Null
    EXPECT_EQ(s.caption(QStringLiteral("OD_service2")), QStringLiteral("Service"));
    EXPECT_EQ(s.caption(QStringLiteral("OD_matricule2")), QStringLiteral("Réf. Adhérent"));
}
