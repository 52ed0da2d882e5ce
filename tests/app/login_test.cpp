#include "app/login.h"

#include <gtest/gtest.h>

#include "data/connection.h"
#include "data/password_hash.h"
#include "support/test_database.h"

using qm::app::checkLogin;
using qm::app::LoginResult;
using qm::test::TestDatabase;

namespace {

class LoginTest : public qm::test::EngineTest {
protected:
    // A user row; a password given as stored (hash, clear text of an older version, or Null).
    qint64 addUser(const QString& code, const QString& login, const QVariant& storedPassword,
                   const QVariant& level, bool inactive = false, bool consultation = false) {
        return db.conn().insert(
            QStringLiteral("INSERT INTO UTILISATEURS (UTIL_code, UTIL_login, UTIL_nom, "
                           "UTIL_groupe, UTIL_pwd, UTIL_inactif, UTIL_consultation, "
                           "UTIL_sans_facturation) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING Enr"),
            {code, login, QStringLiteral("Nom ") + code, level, storedPassword, inactive,
             consultation, consultation});
    }
    QString storedPassword(qint64 enr) {
        return db.conn()
            .scalar(QStringLiteral("SELECT UTIL_pwd FROM UTILISATEURS WHERE Enr = ?"), {enr})
            .toString();
    }

    TestDatabase db;
};
QM_ON_EVERY_ENGINE(LoginTest);

}  // namespace

TEST_P(LoginTest, RightAndWrongPassword) {
    const LoginResult ok = checkLogin(db.conn(), QStringLiteral("ADMIN"), QStringLiteral("admin"));
    ASSERT_TRUE(ok.accepted);
    EXPECT_EQ(ok.user.login, QStringLiteral("ADMIN"));
    EXPECT_EQ(ok.user.name, QStringLiteral("Administrateur"));
    EXPECT_EQ(ok.user.level, 3);
    EXPECT_TRUE(ok.user.isLoggedIn());

    EXPECT_FALSE(checkLogin(db.conn(), QStringLiteral("ADMIN"), QStringLiteral("Admin")).accepted);
    EXPECT_FALSE(checkLogin(db.conn(), QStringLiteral("ADMIN"), QString()).accepted);
    EXPECT_FALSE(
        checkLogin(db.conn(), QStringLiteral("PERSONNE"), QStringLiteral("admin")).accepted);
}

TEST_P(LoginTest, LoginComparedWithoutCase) {
    EXPECT_TRUE(checkLogin(db.conn(), QStringLiteral("admin"), QStringLiteral("admin")).accepted);
    EXPECT_TRUE(checkLogin(db.conn(), QStringLiteral(" Admin "), QStringLiteral("admin")).accepted);
    // An accented login stored upper case.
    addUser(QStringLiteral("EL"), QStringLiteral("ÉLODIE"), qm::data::hashPassword("x"), 1);
    EXPECT_TRUE(checkLogin(db.conn(), QStringLiteral("élodie"), QStringLiteral("x")).accepted);
}

TEST_P(LoginTest, ClearPasswordOfAnOlderVersionIsRehashedOnce) {
    const qint64 enr =
        addUser(QStringLiteral("OLD"), QStringLiteral("ANCIEN"), QStringLiteral("secret"), 2);
    EXPECT_FALSE(
        checkLogin(db.conn(), QStringLiteral("ancien"), QStringLiteral("Secret")).accepted);
    EXPECT_EQ(storedPassword(enr), QStringLiteral("secret"));

    const LoginResult r = checkLogin(db.conn(), QStringLiteral("ancien"), QStringLiteral("secret"));
    ASSERT_TRUE(r.accepted);
    EXPECT_TRUE(r.passwordRehashed);
    const QString stored = storedPassword(enr);
    EXPECT_TRUE(qm::data::isPasswordHash(stored));

    const LoginResult again =
        checkLogin(db.conn(), QStringLiteral("ancien"), QStringLiteral("secret"));
    EXPECT_TRUE(again.accepted);
    EXPECT_FALSE(again.passwordRehashed);
    // The hash itself typed as a password does not open the account.
    EXPECT_FALSE(checkLogin(db.conn(), QStringLiteral("ancien"), stored).accepted);
}

TEST_P(LoginTest, InactiveUsersAndLevels) {
    addUser(QStringLiteral("IN"), QStringLiteral("PARTI"), qm::data::hashPassword("p"), 3, true);
    EXPECT_FALSE(checkLogin(db.conn(), QStringLiteral("parti"), QStringLiteral("p")).accepted);

    // Null, 0 and unknown levels are level 1; the read-only flag is kept for the run.
    addUser(QStringLiteral("N"), QStringLiteral("NUL"), QVariant(), QVariant(), false, true);
    addUser(QStringLiteral("Z"), QStringLiteral("ZERO"), QVariant(), 0);
    addUser(QStringLiteral("C"), QStringLiteral("CINQ"), QVariant(), 5);
    addUser(QStringLiteral("CO"), QStringLiteral("COMPTA"), QVariant(), 15);
    const LoginResult nul = checkLogin(db.conn(), QStringLiteral("nul"), QStringLiteral("x"));
    ASSERT_TRUE(nul.accepted);
    EXPECT_EQ(nul.user.level, 1);
    EXPECT_TRUE(nul.user.consultation);
    EXPECT_TRUE(nul.user.sansFacturation);
    EXPECT_FALSE(nul.user.sansRemboursement);
    EXPECT_EQ(checkLogin(db.conn(), QStringLiteral("zero"), {}).user.level, 1);
    EXPECT_EQ(checkLogin(db.conn(), QStringLiteral("cinq"), {}).user.level, 1);
    const LoginResult compta = checkLogin(db.conn(), QStringLiteral("compta"), {});
    EXPECT_TRUE(compta.user.isAccountingOnly());
}

TEST_P(LoginTest, UserWithoutPasswordTakesAnyPassword) {
    addUser(QStringLiteral("LIB"), QStringLiteral("LIBRE"), QVariant(), 1);
    EXPECT_TRUE(checkLogin(db.conn(), QStringLiteral("libre"), QString()).accepted);
    EXPECT_TRUE(
        checkLogin(db.conn(), QStringLiteral("libre"), QStringLiteral("n'importe")).accepted);
}

TEST_P(LoginTest, FirstRowWhosePasswordMatchesWins) {
    // Two rows share a login (an older database allowed it): each password opens its own row.
    addUser(QStringLiteral("D1"), QStringLiteral("DOUBLE"), qm::data::hashPassword("un"), 1);
    addUser(QStringLiteral("D2"), QStringLiteral("DOUBLE"), qm::data::hashPassword("deux"), 4);
    EXPECT_EQ(checkLogin(db.conn(), QStringLiteral("double"), QStringLiteral("un")).user.level, 1);
    EXPECT_EQ(checkLogin(db.conn(), QStringLiteral("double"), QStringLiteral("deux")).user.level,
              4);
}

TEST_P(LoginTest, HostileInputsAreRefused) {
    addUser(QStringLiteral("VIDE"), QString(), QVariant(), 4);
    const QStringList logins = {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("ADMIN' --"),
        QStringLiteral("ADMIN\"; DROP TABLE UTILISATEURS; --"),
        QStringLiteral("%"),
        QStringLiteral("ADMIN\n"),
        QString(5000, QLatin1Char('A')),
        QStringLiteral("ADM") + QChar(0) + QStringLiteral("IN"),
    };
    for (const QString& login : logins) {
        SCOPED_TRACE(login.left(40).toStdString());
        EXPECT_FALSE(checkLogin(db.conn(), login, QStringLiteral("' OR '1'='1")).accepted);
    }
    EXPECT_FALSE(
        checkLogin(db.conn(), QStringLiteral("ADMIN"), QString(10000, QLatin1Char('x'))).accepted);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS")).toInt(), 2);
}
