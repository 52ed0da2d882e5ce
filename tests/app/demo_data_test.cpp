#include "app/demo/demo_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/ini_user_settings.h"
#include "app/login.h"
#include "app/menus.h"
#include "core/services/clock.h"
#include "data/connection.h"
#include "data/schema/create_database.h"
#include "data/service_password.h"
#include "rules/family.h"

using qm::data::ServicePasswordCheck;
using qm::data::setServicePassword;
using qm::data::verifyServicePassword;

using namespace qm::app;
using namespace qm::app::demo;

namespace {

const QDate kToday(2025, 3, 14);

class DemoData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        folder_ = QDir(dir_->path()).filePath(QStringLiteral("demo-data"));
        result_ = buildDemoData(folder_, kToday);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    std::unique_ptr<qm::data::Connection> open() {
        return qm::data::Connection::open(qm::data::DataTarget::from(folder_));
    }

    static QTemporaryDir* dir_;
    static QString folder_;
    static DemoResult result_;
};

QTemporaryDir* DemoData::dir_ = nullptr;
QString DemoData::folder_;
DemoResult DemoData::result_;

}  // namespace

TEST_F(DemoData, MakesAFolderThatVerifies) {
    ASSERT_TRUE(result_.ok) << qPrintable(result_.message);
    EXPECT_TRUE(result_.created);
    auto conn = open();
    EXPECT_TRUE(conn->isComptaOpen());
    QStringList problems;
    EXPECT_TRUE(qm::data::verifyDatabase(*conn, &problems)) << qPrintable(problems.join('\n'));
    for (const QString& file :
         {demoInstallationFile(folder_), demoUserSettingsFile(folder_), demoNoteFile(folder_)})
        EXPECT_GT(QFileInfo(file).size(), 0) << qPrintable(file);
}

TEST_F(DemoData, EachDemoUserLogsInAtTheirLevel) {
    ASSERT_TRUE(result_.ok);
    auto conn = open();
    QList<int> seen;
    for (const DemoUser& u : demoUsers()) {
        const LoginResult r = checkLogin(*conn, u.login.toLower(), kDemoPassword);
        ASSERT_TRUE(r.accepted) << qPrintable(u.login);
        EXPECT_EQ(r.user.level, u.level) << qPrintable(u.login);
        EXPECT_FALSE(r.passwordRehashed) << "stored hashed";
        EXPECT_FALSE(checkLogin(*conn, u.login, QStringLiteral("mauvais")).accepted);
        seen << r.user.level;
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 10, 15}));
}

TEST_F(DemoData, IncomesAreFoundThroughTheReferenceYears) {
    ASSERT_TRUE(result_.ok);
    auto conn = open();
    qm::core::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
    // The reference year of a 2025 date is 2023, and the income rows carry that year.
    EXPECT_EQ(qm::rules::referenceYearOf(*conn, clock, QStringLiteral("14/03/2025")),
              QStringLiteral("2023"));
    EXPECT_EQ(qm::rules::incomeBracket(*conn, clock, QStringLiteral("0001"), {}),
              QStringLiteral("T3"));
    EXPECT_EQ(qm::rules::incomeBracket(*conn, clock, QStringLiteral("0005"), {}),
              QStringLiteral("T4"));

    // Families of the two reference years; a ticketing season and an accounting year of 2025.
    for (int year : {2022, 2023})
        EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM ENFANTS WHERE "
                                              "ENFANT_matricule = ? AND ENFANT_annee = ?"),
                               {QStringLiteral("0005"), year})
                      .toInt(),
                  3);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM SAISONS WHERE SAISON_table = ? "
                                          "AND SAISON_annee = ?"),
                           {QStringLiteral("Billetterie"), 2025})
                  .toInt(),
              2);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM SPECTACLES s JOIN BILLETTERIES b "
                                          "ON s.BILLETTERIE_id = b.Enr"))
                  .toInt(),
              5);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COMPTA_dossier FROM LICENCE")).toString(),
              QStringLiteral("2025"));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT DOSSIER_date_fin FROM compta.DOSSIERS WHERE "
                                          "DOSSIER_exercice = ?"),
                           {QStringLiteral("2025")})
                  .toString(),
              QStringLiteral("2025-12-31"));
}

TEST_F(DemoData, ServicePasswordAndUserSettingsComeWithTheFolder) {
    ASSERT_TRUE(result_.ok);
    EXPECT_EQ(verifyServicePassword(demoInstallationFile(folder_), kDemoServicePassword),
              ServicePasswordCheck::Accepted);
    EXPECT_EQ(verifyServicePassword(demoInstallationFile(folder_), QStringLiteral("autre")),
              ServicePasswordCheck::Refused);
    IniUserSettings settings(demoUserSettingsFile(folder_), QStringLiteral("accueil"));
    EXPECT_TRUE(isSwitchOn(settings.value(kActivitesSection, QStringLiteral("Billetterie"))));
}

TEST_F(DemoData, AnExistingFolderIsLeftAlone) {
    ASSERT_TRUE(result_.ok);
    const qint64 before =
        QFileInfo(QDir(folder_).filePath(QStringLiteral("Quilmera Gestion.sqlite")))
            .lastModified()
            .toMSecsSinceEpoch();
    const DemoResult again = buildDemoData(folder_, kToday);
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(again.created);
    auto conn = open();
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS")).toInt(), 6);
    EXPECT_EQ(QFileInfo(QDir(folder_).filePath(QStringLiteral("Quilmera Gestion.sqlite")))
                  .lastModified()
                  .toMSecsSinceEpoch(),
              before);
}

TEST_F(DemoData, TheLedgerWasProcessedByTheAccountant) {
    ASSERT_TRUE(result_.ok) << qPrintable(result_.message);
    auto conn = open();
    auto count = [&](const QString& where, const QVariantList& values = {}) {
        return conn
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE "
                                    "ECRITURE_exercice = '2025' AND ") +
                         where,
                     values)
            .toInt();
    };
    // Validated lines all carry a number and a validation date; drafts remain in March.
    EXPECT_GT(count(QStringLiteral("ECRITURE_type = 'V'")), 0);
    EXPECT_EQ(count(QStringLiteral("ECRITURE_type = 'V' AND (COALESCE(ECRITURE_numero, 0) = 0 "
                                   "OR ECRITURE_validation IS NULL)")),
              0);
    EXPECT_EQ(
        count(QStringLiteral("ECRITURE_type <> 'V' AND ECRITURE_date < ?"), {QDate(2025, 3, 1)}),
        0);
    EXPECT_GT(count(QStringLiteral("ECRITURE_type <> 'V'")), 0);

    // One lettered code on the customer, balanced.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(DISTINCT ECRITURE_lettrage) FROM "
                                          "compta.ECRITURES WHERE ECRITURE_compte = '411SPORTS' "
                                          "AND ECRITURE_lettrage <> ''"))
                  .toInt(),
              1);
    EXPECT_EQ(count(QStringLiteral("ECRITURE_compte = '411SPORTS' AND ECRITURE_lettrage <> ''")),
              2);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT SUM(ECRITURE_montant) FROM compta.ECRITURES "
                                          "WHERE ECRITURE_compte = '411SPORTS' AND "
                                          "ECRITURE_lettrage <> ''"))
                  .toDouble(),
              0.0);

    // One remittance of the cheques, validated, and the bank reconciled at the end of January.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(DISTINCT REMISE_numero) FROM "
                                          "compta.REMISES WHERE REMISE_validation = 1"))
                  .toInt(),
              1);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM compta.REMISES")).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("ECRITURE_compte = '512000' AND ECRITURE_rapprochement = ?"),
                    {QDate(2025, 1, 31)}),
              2);  // the grant and the remittance; the supplier's cheque waits
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COMPTA_compte_encaissement_code FROM LICENCE"))
                  .toString(),
              QStringLiteral("511200"));
}
