#include "app/users.h"

#include <gtest/gtest.h>

#include "app/login.h"
#include "core/services/clock.h"
#include "core/services/scripted_message_service.h"
#include "data/connection.h"
#include "data/password_hash.h"
#include "support/test_database.h"

using namespace qm::app;
using qm::core::MsgAnswer;
using qm::core::ScriptedMessageService;

TEST(Granting, OrderOneTwoTenThreeFourWithAccountingApart) {
    struct Case {
        int actor;
        QList<int> grantable;
    };
    const QList<Case> cases = {
        {1, {}},    {2, {1, 2}}, {10, {}}, {3, {1, 2, 3, 10, 15}}, {4, {1, 2, 3, 4, 10, 15}},
        {15, {15}}, {0, {}},     {99, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actor);
        EXPECT_EQ(grantableLevels(c.actor), c.grantable);
        EXPECT_EQ(canManageUsers(c.actor), !c.grantable.isEmpty());
    }
    EXPECT_FALSE(canGrant(3, 4));
    EXPECT_FALSE(canGrant(2, 10));
    EXPECT_FALSE(canGrant(4, 7));
}

namespace {

class UserAdminTest : public qm::test::EngineTest {
protected:
    UserAdminTest() : clock(QDate(2024, 3, 15)) {}
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        me = checkLogin(db.conn(), QStringLiteral("admin"), QStringLiteral("admin")).user;
    }
    UserSheet sheet(const QString& code, const QString& login, int level) {
        UserSheet s = admin().newUser();
        s.code = code;
        s.login = login;
        s.name = QStringLiteral("Nom ") + code;
        s.level = level;
        return s;
    }
    UserAdmin admin() { return UserAdmin(db.conn(), messages, me, &clock); }
    QVariant column(qint64 enr, const QString& column) {
        return db.conn().scalar(
            QStringLiteral("SELECT %1 FROM UTILISATEURS WHERE Enr = ?").arg(column), {enr});
    }

    qm::test::TestDatabase db;
    ScriptedMessageService messages;
    qm::core::FixedClock clock;
    CurrentUser me;
};
QM_ON_EVERY_ENGINE(UserAdminTest);

class IncomePassword : public qm::test::EngineTest {};
QM_ON_EVERY_ENGINE(IncomePassword);

}  // namespace

TEST_P(UserAdminTest, NewUserIsSavedUpperCaseWithHashedPassword) {
    UserSheet s = sheet(QStringLiteral("ANI"), QStringLiteral(" animateur "), 2);
    EXPECT_EQ(s.creationDate, QDate(2024, 3, 15));
    s.passwordEdited = true;
    s.password = s.confirmation = QStringLiteral("Mot2Passe");
    s.sansFacturation = true;
    ASSERT_FALSE(admin().save(s).has_value());
    ASSERT_GT(s.enr, 0);
    EXPECT_EQ(column(s.enr, QStringLiteral("UTIL_login")).toString(), QStringLiteral("ANIMATEUR"));
    EXPECT_TRUE(qm::data::isPasswordHash(column(s.enr, QStringLiteral("UTIL_pwd")).toString()));
    EXPECT_EQ(messages.count(), 0);

    const LoginResult r =
        checkLogin(db.conn(), QStringLiteral("Animateur"), QStringLiteral("Mot2Passe"));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.user.level, 2);
    EXPECT_TRUE(r.user.sansFacturation);

    const std::optional<UserSheet> loaded = admin().load(s.enr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->creationDate, QDate(2024, 3, 15));
    EXPECT_TRUE(loaded->password.isEmpty());  // the stored password is never shown
}

TEST_P(UserAdminTest, ChecksInOrder) {
    UserSheet taken = sheet(QStringLiteral("ANI"), QStringLiteral("ANIM"), 2);
    ASSERT_FALSE(admin().save(taken).has_value());

    struct Case {
        const char* name;
        std::function<void(UserSheet&)> change;
        QString message;
        QString key;
    };
    const QList<Case> cases = {
        {"code", [](UserSheet& s) { s.code = "  "; }, "Le Code utilisateur est obligatoire !",
         "UTIL_code"},
        {"code taken, other case", [](UserSheet& s) { s.code = "ani"; },
         "Le Code utilisateur est déjà utilisé !", "UTIL_code"},
        {"code longer than its column, never cut", [](UserSheet& s) { s.code = "ADMINX"; },
         "Le Code utilisateur ne peut pas dépasser 5 caractères !", "UTIL_code"},
        {"login", [](UserSheet& s) { s.login.clear(); }, "Le Nom de login est obligatoire !",
         "UTIL_login"},
        {"login taken", [](UserSheet& s) { s.login = "anim"; },
         "Le Nom de login est déjà utilisé !", "UTIL_login"},
        {"name", [](UserSheet& s) { s.name = " "; }, "Le Nom de l'utilisateur est obligatoire !",
         "UTIL_nom"},
        {"level", [](UserSheet& s) { s.level = 0; }, "Le Groupe de l'utilisateur est obligatoire !",
         "UTIL_groupe"},
        {"level above the actor", [](UserSheet& s) { s.level = 4; },
         "Vous ne pouvez pas attribuer le groupe « Développeur ».", "UTIL_groupe"},
        {"passwords differ",
         [](UserSheet& s) {
             s.passwordEdited = true;
             s.password = "a";
             s.confirmation = "b";
         },
         "Les mots de passe entrés sont différents !\nEntrez le nouveau mot de passe dans les "
         "deux zones de texte.",
         "UTIL_pwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserSheet s = sheet(QStringLiteral("NEW"), QStringLiteral("NOUVEAU"), 1);
        c.change(s);
        messages.clear();
        const qm::core::CheckFailure r = admin().save(s).value_or(qm::core::CheckFailure{});
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focusKey, c.key);
        EXPECT_EQ(s.enr, 0);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.requests().front().title, QStringLiteral("Contrôle de la saisie"));
    }
    // An existing user keeps its own code and login.
    taken.name = QStringLiteral("Renommé");
    EXPECT_FALSE(admin().save(taken).has_value());
}

TEST_P(UserAdminTest, PasswordItemsLeftAsLoadedKeepThePassword) {
    UserSheet s = sheet(QStringLiteral("P"), QStringLiteral("PWD"), 1);
    s.passwordEdited = true;
    s.password = s.confirmation = QStringLiteral("un");
    ASSERT_FALSE(admin().save(s).has_value());
    const QString hash = column(s.enr, QStringLiteral("UTIL_pwd")).toString();

    UserSheet edit = *admin().load(s.enr);
    edit.name = QStringLiteral("Autre nom");
    ASSERT_FALSE(admin().save(edit).has_value());
    EXPECT_EQ(column(s.enr, QStringLiteral("UTIL_pwd")).toString(), hash);

    // A clear password of an older version is hashed at the next save.
    db.conn().exec(QStringLiteral("UPDATE UTILISATEURS SET UTIL_pwd = ? WHERE Enr = ?"),
                   {QStringLiteral("clair"), s.enr});
    ASSERT_FALSE(admin().save(edit).has_value());
    EXPECT_TRUE(checkLogin(db.conn(), QStringLiteral("pwd"), QStringLiteral("clair")).accepted);
    EXPECT_TRUE(qm::data::isPasswordHash(column(s.enr, QStringLiteral("UTIL_pwd")).toString()));

    // Both items emptied: no password any more.
    edit.passwordEdited = true;
    edit.password = edit.confirmation = QString();
    ASSERT_FALSE(admin().save(edit).has_value());
    EXPECT_TRUE(column(s.enr, QStringLiteral("UTIL_pwd")).isNull());
}

TEST_P(UserAdminTest, OnlyTheEditedUsersRestrictionsChange) {
    UserSheet other = sheet(QStringLiteral("O"), QStringLiteral("AUTRE"), 1);
    other.sansFacturation = other.sansRemboursement = other.consultation = true;
    ASSERT_FALSE(admin().save(other).has_value());
    EXPECT_FALSE(me.sansFacturation);
    EXPECT_FALSE(me.sansRemboursement);
    EXPECT_FALSE(me.consultation);

    UserSheet mine = *admin().load(me.enr);
    mine.sansRemboursement = true;
    ASSERT_FALSE(admin().save(mine).has_value());
    EXPECT_TRUE(me.sansRemboursement);
    EXPECT_FALSE(me.sansFacturation);
}

TEST_P(UserAdminTest, AccountsAboveTheActorAreOutOfReach) {
    UserSheet dev = sheet(QStringLiteral("DEV"), QStringLiteral("DEV"), 3);
    ASSERT_FALSE(admin().save(dev).has_value());
    db.conn().exec(QStringLiteral("UPDATE UTILISATEURS SET UTIL_groupe = 4 WHERE Enr = ?"),
                   {dev.enr});
    UserSheet loaded = *admin().load(dev.enr);
    loaded.level = 1;  // demoting a developer is not for an administrator either
    const qm::core::CheckFailure r = admin().save(loaded).value_or(qm::core::CheckFailure{});
    EXPECT_EQ(r.message, QStringLiteral("Vous ne pouvez pas modifier un utilisateur du groupe « "
                                        "Développeur »."));
    EXPECT_EQ(admin().remove(dev.enr), UserAdmin::DeleteOutcome::Refused);
    EXPECT_EQ(column(dev.enr, QStringLiteral("UTIL_groupe")).toInt(), 4);

    // An accounting user manages accounting users only.
    UserSheet compta = sheet(QStringLiteral("CPT"), QStringLiteral("CPT"), 15);
    ASSERT_FALSE(admin().save(compta).has_value());
    CurrentUser accountant = checkLogin(db.conn(), QStringLiteral("cpt"), {}).user;
    UserAdmin asAccountant(db.conn(), messages, accountant, &clock);
    UserSheet clerk = sheet(QStringLiteral("CL"), QStringLiteral("CLERK"), 1);
    EXPECT_TRUE(asAccountant.save(clerk).has_value());
    clerk.level = 15;
    EXPECT_FALSE(asAccountant.save(clerk).has_value());
}

TEST_P(UserAdminTest, DeletionAsksFirst) {
    UserSheet s = sheet(QStringLiteral("DEL"), QStringLiteral("PARTANT"), 1);
    ASSERT_FALSE(admin().save(s).has_value());

    messages.timeOut();  // the countdown answers No
    EXPECT_EQ(admin().remove(s.enr), UserAdmin::DeleteOutcome::Declined);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Voulez-vous supprimer l'utilisateur ?"));
    EXPECT_EQ(messages.requests().back().title, QStringLiteral("Suppression d'un enregistrement"));
    EXPECT_EQ(messages.requests().back().defaultAnswer, MsgAnswer::No);
    EXPECT_TRUE(column(s.enr, QStringLiteral("Enr")).isValid());
    // Nothing stays open while the question waits.
    EXPECT_EQ(db.conn().transactionDepth(), 0);

    messages.answer(MsgAnswer::Yes);
    EXPECT_EQ(admin().remove(s.enr), UserAdmin::DeleteOutcome::Deleted);
    EXPECT_FALSE(column(s.enr, QStringLiteral("Enr")).isValid());
    EXPECT_EQ(admin().list().size(), 1);

    // Neither one's own row nor the last user; nothing is asked.
    messages.clear();
    EXPECT_EQ(admin().remove(me.enr), UserAdmin::DeleteOutcome::Refused);
    EXPECT_EQ(messages.count(), 0);
}

TEST_P(UserAdminTest, ListByNameWithLevelCaptions) {
    UserSheet b = sheet(QStringLiteral("B"), QStringLiteral("B"), 10);
    b.name = QStringLiteral("Émile");
    UserSheet z = sheet(QStringLiteral("Z"), QStringLiteral("Z"), 2);
    z.name = QStringLiteral("Zoé");
    ASSERT_FALSE(admin().save(b).has_value());
    ASSERT_FALSE(admin().save(z).has_value());
    const QList<UserRow> rows = admin().list();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].name, QStringLiteral("Administrateur"));
    EXPECT_EQ(rows[1].name, QStringLiteral("Émile"));
    EXPECT_EQ(rows[1].levelText, QStringLiteral("Gestion et Paramétrage"));
    EXPECT_EQ(rows[2].levelText, QStringLiteral("Animateur"));
}

TEST_P(IncomePassword, VerifiesAndRehashesAClearOne) {
    qm::test::TestDatabase db;
    EXPECT_TRUE(verifyIncomePassword(db.conn(), QString(), QStringLiteral("tout")));
    db.conn().exec(QStringLiteral("UPDATE LICENCE SET PWD = ?"), {QStringLiteral("revenus")});
    EXPECT_FALSE(verifyIncomePassword(db.conn(), QStringLiteral("revenus"), QStringLiteral("x")));
    EXPECT_TRUE(
        verifyIncomePassword(db.conn(), QStringLiteral("revenus"), QStringLiteral("revenus")));
    const QString stored = db.conn().scalar(QStringLiteral("SELECT PWD FROM LICENCE")).toString();
    EXPECT_TRUE(qm::data::isPasswordHash(stored));
    EXPECT_TRUE(verifyIncomePassword(db.conn(), stored, QStringLiteral("revenus")));
}
