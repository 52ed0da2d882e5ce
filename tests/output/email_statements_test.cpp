#include "output/email_statements.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/connection.h"
#include "support/test_database.h"

namespace qm::output {
namespace {

// The dialog as a user answers it: records what it was shown, then validates or cancels.
class ScriptedEmailFormHost : public EmailFormHost {
public:
    explicit ScriptedEmailFormHost(std::function<void(EmailForm&)> user) : user_(std::move(user)) {}
    void showModal(EmailForm& form) override {
        ++shown;
        caption = form.caption;
        text = form.text;
        optionsVisible = form.optionsVisible();
        user_(form);
    }
    int shown = 0;
    QString caption;
    QString text;
    bool optionsVisible = true;

private:
    std::function<void(EmailForm&)> user_;
};

class EmailStatementsTest : public qm::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        auto& c = db_.conn();
        const QVariant none(QMetaType::fromType<QString>());
        const std::vector<std::pair<QString, QVariant>> members = {
            {QStringLiteral("M1"), QStringLiteral("jean@exemple.fr")},
            {QStringLiteral("M2"), QStringLiteral("")},
            {QStringLiteral("M3"), none},
            {QStringLiteral("M4"), QStringLiteral("lea@exemple.fr")}};
        for (const auto& [who, mail] : members) {
            c.exec(QStringLiteral(
                       "INSERT INTO OD (OD_matricule, OD_nom, OD_contact_email) VALUES (?, ?, ?)"),
                   {who, who, mail});
            keys_[who] = c.insert(
                QStringLiteral(
                    "INSERT INTO ACTIVITES (ACTIVITE_table, ACTIVITE_matricule) VALUES (?, ?)"),
                {QStringLiteral("ACD"), who});
        }
    }

    qm::test::TestDatabase db_;
    std::map<QString, qint64> keys_;
};
QM_ON_EVERY_ENGINE(EmailStatementsTest);

TEST_P(EmailStatementsTest, CountsMembersWithAnAddressAndHandsTheTextOver) {
    db_.conn().exec(QStringLiteral("UPDATE LICENCE SET ACD_body = ?"),
                    {QStringLiteral("Bonjour,\r\nvoici votre décompte.")});
    // Three registrations, of which two members have an address, and a total row.
    const std::vector<qint64> selection = {keys_[QStringLiteral("M1")], 0,
                                           keys_[QStringLiteral("M2")], keys_[QStringLiteral("M3")],
                                           keys_[QStringLiteral("M4")]};
    EXPECT_EQ(countStatementRecipients(db_.conn(), selection), 2);

    ScriptedEmailFormHost host([](EmailForm& form) {
        form.text += QStringLiteral("\r\nÀ bientôt");
        form.readReceipt = true;
        form.validate();
    });
    int calls = 0;
    QString body;
    MailOptions options;
    ASSERT_TRUE(emailStatements(db_.conn(), selection, QStringLiteral("F"), false, false, host,
                                [&](const QString& b, const MailOptions& o) {
                                    ++calls;
                                    body = b;
                                    options = o;
                                }));
    EXPECT_EQ(host.caption, QStringLiteral("2 Courriels à envoyer"));
    EXPECT_EQ(host.text, QStringLiteral("Bonjour,\r\nvoici votre décompte."));
    EXPECT_TRUE(host.optionsVisible);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(body, QStringLiteral("Bonjour,\r\nvoici votre décompte.\r\nÀ bientôt"));
    EXPECT_TRUE(options.drafts);  // ticked when the dialog opens
    EXPECT_FALSE(options.deliveryReceipt);
    EXPECT_TRUE(options.readReceipt);
}

TEST_P(EmailStatementsTest, BodyOfEachKindFallsBackToTheDefaultText) {
    auto& c = db_.conn();
    c.exec(QStringLiteral(
               "UPDATE LICENCE SET CESU_body = ?, REMBT_body = ?, BA_body = ?, ACD_body = ?"),
           {QStringLiteral("cesu"), QStringLiteral("rembt"), QStringLiteral(""),
            QVariant(QMetaType::fromType<QString>())});
    EXPECT_EQ(statementBody(c, QStringLiteral("F"), true), QStringLiteral("cesu"));
    EXPECT_EQ(statementBody(c, QStringLiteral("R"), true), QStringLiteral("rembt"));
    EXPECT_EQ(statementBody(c, QStringLiteral("F"), false), defaultStatementBody());
    EXPECT_EQ(statementBody(c, QString(), false), defaultStatementBody());
    EXPECT_TRUE(defaultStatementBody().startsWith(
        QStringLiteral("Le Comité d'entreprise vous prie de bien vouloir prendre connaissance du "
                       "décompte ci-joint.\r\n\r\nRestant")));
    EXPECT_TRUE(
        defaultStatementBody().endsWith(QStringLiteral("Cordialement,\r\nLe Comité d'entreprise")));
}

TEST_P(EmailStatementsTest, NothingWithoutRecipientOrWhenAbandoned) {
    int calls = 0;
    auto count = [&](const QString&, const MailOptions&) { ++calls; };
    ScriptedEmailFormHost abandon([](EmailForm& form) { form.cancel(); });
    EXPECT_FALSE(
        emailStatements(db_.conn(), {0, 0}, QStringLiteral("F"), false, false, abandon, count));
    EXPECT_FALSE(emailStatements(db_.conn(),
                                 {keys_[QStringLiteral("M2")], keys_[QStringLiteral("M3")]},
                                 QStringLiteral("F"), false, false, abandon, count));
    EXPECT_EQ(abandon.shown, 0);
    EXPECT_FALSE(emailStatements(db_.conn(), {keys_[QStringLiteral("M4")]}, QStringLiteral("R"),
                                 false, true, abandon, count));
    EXPECT_EQ(abandon.shown, 1);
    EXPECT_EQ(abandon.caption, QStringLiteral("Un Courriel à envoyer"));
    EXPECT_FALSE(abandon.optionsVisible);  // SMTP: the options are hidden
    EXPECT_EQ(calls, 0);
}

TEST(EmailForm, OptionsOverSmtpKeepTheirState) {
    EmailForm smtp(true);
    EXPECT_FALSE(smtp.optionsVisible());
    EXPECT_EQ(smtp.textHeightTwips(), 3300);
    EXPECT_TRUE(smtp.options().drafts);
    EXPECT_FALSE(smtp.accepted());
    EmailForm client;
    EXPECT_TRUE(client.optionsVisible());
    EXPECT_EQ(client.textHeightTwips(), 2100);
    EXPECT_EQ(client.caption, QStringLiteral("Envoi de courriels"));
}

}  // namespace
}  // namespace qm::output
