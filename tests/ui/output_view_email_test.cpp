#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/connection.h"
#include "output/email_statements.h"
#include "support/screenshots.h"
#include "support/test_database.h"
#include "ui/widgets/output_view/email_dialog.h"

using namespace qm::ui;
using qm::output::EmailForm;
using qm::output::MailOptions;

namespace {

using qm::test::screenshotPath;

TEST(OutputViewEmail, DialogShowsTheFormAndItsOptionsOnTheDesktopClientOnly) {
    for (bool smtp : {false, true}) {
        SCOPED_TRACE(smtp ? "SMTP" : "desktop client");
        EmailForm form(smtp);
        form.caption = qm::output::emailFormCaption(2);
        form.text = QStringLiteral("Bonjour,\r\n\r\nvoici votre décompte.");
        form.readReceipt = true;
        EmailDialog dialog(form);
        dialog.show();

        EXPECT_EQ(dialog.objectName(), "frmEmail");
        EXPECT_EQ(dialog.windowTitle(), "2 Courriels à envoyer");
        EXPECT_EQ(dialog.textBox()->toPlainText(), "Bonjour,\n\nvoici votre décompte.");
        EXPECT_EQ(dialog.textBox()->minimumHeight(), smtp ? 220 : 140);
        const struct {
            QCheckBox* box;
            const char* caption;
            bool checked;
        } boxes[] = {
            {dialog.draftsBox(), "Sauvegarder les courriels dans le dossier Brouillons", true},
            {dialog.deliveryReceiptBox(), "Demander un accusé de réception", false},
            {dialog.readReceiptBox(), "Demander un accusé de lecture", true},
        };
        for (const auto& b : boxes) {
            SCOPED_TRACE(b.caption);
            EXPECT_EQ(b.box->text(), QString::fromUtf8(b.caption));
            EXPECT_EQ(b.box->isChecked(), b.checked);
            EXPECT_EQ(b.box->isVisible(), !smtp);
        }
        EXPECT_EQ(dialog.validateButton()->text(), "Valider");
        EXPECT_EQ(dialog.cancelButton()->text(), "Abandon");
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.grab().save(screenshotPath(
            smtp ? QStringLiteral("frmEmail_smtp.png") : QStringLiteral("frmEmail_desktop.png"))));

        // Hidden options keep their state and still reach the form.
        dialog.validateButton()->click();
        EXPECT_TRUE(form.accepted());
        EXPECT_TRUE(form.drafts);
        EXPECT_TRUE(form.readReceipt);
        EXPECT_EQ(form.text, "Bonjour,\r\n\r\nvoici votre décompte.");
    }
}

class OutputViewEmailStatements : public ::testing::Test {
protected:
    void SetUp() override {
        auto& c = db_.conn();
        for (const auto& [who, mail] :
             {std::pair{"M1", "jean@exemple.fr"}, {"M2", ""}, {"M3", "lea@exemple.fr"}}) {
            c.exec(QStringLiteral(
                       "INSERT INTO OD (OD_matricule, OD_nom, OD_contact_email) VALUES (?, ?, ?)"),
                   {QString::fromUtf8(who), QString::fromUtf8(who), QString::fromUtf8(mail)});
            keys_.push_back(c.insert(
                QStringLiteral(
                    "INSERT INTO ACTIVITES (ACTIVITE_table, ACTIVITE_matricule) VALUES (?, ?)"),
                {QStringLiteral("ACD"), QString::fromUtf8(who)}));
        }
        keys_.push_back(0);  // a total row of the selection
    }

    // Runs the statements' e-mail with the window, answered by `user` once it shows.
    bool run(const std::function<void(EmailDialog*)>& user) {
        QtEmailFormHost host;
        QObject::connect(&host, &QtEmailFormHost::dialogShown, user);
        return qm::output::emailStatements(db_.conn(), keys_, QStringLiteral("F"), false, false,
                                           host, [this](const QString& body, const MailOptions& o) {
                                               ++calls_;
                                               body_ = body;
                                               options_ = o;
                                           });
    }

    qm::test::TestDatabase db_;
    std::vector<qint64> keys_;
    int calls_ = 0;
    QString body_;
    MailOptions options_;
};

TEST_F(OutputViewEmailStatements, ValiderHandsTheEditedTextAndTicksToTheSheet) {
    QString title;
    const bool sent = run([&title](EmailDialog* dialog) {
        title = dialog->windowTitle();
        dialog->textBox()->appendPlainText(QStringLiteral("À bientôt"));
        dialog->deliveryReceiptBox()->setChecked(true);
        dialog->grab().save(screenshotPath(QStringLiteral("frmEmail_statements.png")));
        dialog->validateButton()->click();
    });
    ASSERT_TRUE(sent);
    EXPECT_EQ(title, "2 Courriels à envoyer");
    EXPECT_EQ(calls_, 1);
    EXPECT_EQ(body_, qm::output::defaultStatementBody() + QStringLiteral("\r\nÀ bientôt"));
    EXPECT_TRUE(options_.drafts);
    EXPECT_TRUE(options_.deliveryReceipt);
    EXPECT_FALSE(options_.readReceipt);
}

TEST_F(OutputViewEmailStatements, AbandonSendsNothing) {
    EXPECT_FALSE(run([](EmailDialog* dialog) {
        dialog->textBox()->setPlainText(QStringLiteral("modifié"));
        dialog->cancelButton()->click();
    }));
    EXPECT_EQ(calls_, 0);
}

}  // namespace
