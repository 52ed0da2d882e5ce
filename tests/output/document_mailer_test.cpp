#include "output/document_mailer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/services/fake_services.h"
#include "output/document_layout.h"
#include "output/file_dialogs.h"
#include "output_test_support.h"

namespace qm::output {
namespace {

using Outcome = DocumentMailer::Outcome;

std::unique_ptr<DocumentLayout> statementOf(const QString& member) {
    Document doc;
    doc.name = QStringLiteral("Décompte");
    Paragraph title;
    title.text = QStringLiteral("Décompte de ") + member;
    doc.add(title);
    return std::make_unique<DocumentLayout>(std::move(doc));
}

PdfMail mailTo(const QString& member, const QString& address) {
    PdfMail mail;
    mail.recipient = address;
    mail.subject =
        statementMailSubject(QStringLiteral("CSE Quilmera"), QStringLiteral("Billetterie"),
                             QStringLiteral("du 01/03/2024 au 02/03/2024"));
    mail.body = QStringLiteral("Veuillez trouver ci-joint votre décompte.");
    mail.options = {true, true, false};
    mail.member = member;
    return mail;
}

class DocumentMailerTest : public test::GuiTest {
protected:
    void SetUp() override {
        test::GuiTest::SetUp();
        emailing_ = dir_.filePath(QStringLiteral("EMAILING"));
        QDir().mkpath(emailing_);
    }
    MailSettings settings(MailChannel channel, bool withFolder = true) const {
        return {withFolder ? emailing_ : QString(), dir_.path(), channel, {}};
    }

    QTemporaryDir dir_;
    QString emailing_;
    core::FakeServices services_;
    ScriptedFileChooser files_;
};

TEST_F(DocumentMailerTest, StatementGoesToItsMemberWithItsOwnPdf) {
    DocumentMailer mailer(settings(MailChannel::DesktopClient), services_.services(), &files_);
    ASSERT_EQ(mailer.emailPdf(
                  *statementOf(QStringLiteral("DUPONT Jean")),
                  mailTo(QStringLiteral("00123 DUPONT Jean"), QStringLiteral("jean@exemple.fr"))),
              Outcome::Sent);
    ASSERT_EQ(mailer.emailPdf(
                  *statementOf(QStringLiteral("MARTIN Léa")),
                  mailTo(QStringLiteral("00124 MARTIN Léa"), QStringLiteral("lea@exemple.fr"))),
              Outcome::Sent);

    const auto& sent = services_.mail.sent();
    ASSERT_EQ(sent.size(), 2u);
    const core::MailMessage& first = sent[0];
    EXPECT_EQ(first.to, QStringList{QStringLiteral("jean@exemple.fr")});
    EXPECT_EQ(first.subject,
              QStringLiteral("CSE Quilmera - Billetterie du 01/03/2024 au 02/03/2024"));
    EXPECT_EQ(first.body, QStringLiteral("Veuillez trouver ci-joint votre décompte."));
    EXPECT_TRUE(first.saveAsDraft);
    EXPECT_TRUE(first.deliveryReceipt);
    EXPECT_FALSE(first.readReceipt);
    ASSERT_EQ(first.attachments.size(), 1u);
    const core::MailAttachment& pdf = first.attachments[0];
    EXPECT_EQ(pdf.name, QStringLiteral("Décompte CE"));
    EXPECT_EQ(pdf.mimeType, QStringLiteral("application/pdf"));
    EXPECT_EQ(QFileInfo(pdf.filePath).fileName(), QStringLiteral("infoCE - 00123 DUPONT Jean.pdf"));
    EXPECT_EQ(QFileInfo(pdf.filePath).absolutePath(), QFileInfo(emailing_).absoluteFilePath());
    EXPECT_TRUE(test::pdfText(pdf.filePath).contains(QStringLiteral("Décompte de DUPONT Jean")));
    // Each member keeps his own file.
    EXPECT_NE(sent[1].attachments[0].filePath, pdf.filePath);
    EXPECT_TRUE(test::pdfText(pdf.filePath).contains(QStringLiteral("DUPONT Jean")));
    EXPECT_TRUE(
        test::pdfText(sent[1].attachments[0].filePath).contains(QStringLiteral("MARTIN Léa")));
    EXPECT_TRUE(files_.requests().empty());
    EXPECT_EQ(services_.message.count(), 0);
}

TEST_F(DocumentMailerTest, SmtpIgnoresTheClientOptionsAndKeepsTheFileName) {
    DocumentMailer mailer(settings(MailChannel::Smtp), services_.services(), &files_);
    PdfMail mail = mailTo({}, QStringLiteral("jean@exemple.fr"));
    mail.fileName = QStringLiteral("DétailVirement.pdf");
    mail.attachmentName = QStringLiteral("Détail du virement");
    ASSERT_EQ(mailer.emailPdf(*statementOf(QStringLiteral("x")), mail), Outcome::Sent);
    const core::MailMessage& m = services_.mail.sent().at(0);
    EXPECT_FALSE(m.saveAsDraft || m.deliveryReceipt || m.readReceipt);
    EXPECT_TRUE(m.attachments[0].name.isEmpty());
    EXPECT_EQ(QFileInfo(m.attachments[0].filePath).fileName(),
              QStringLiteral("DétailVirement.pdf"));

    // The same name twice in a run does not overwrite the first member's file.
    ASSERT_EQ(mailer.emailPdf(*statementOf(QStringLiteral("y")), mail), Outcome::Sent);
    EXPECT_EQ(QFileInfo(services_.mail.sent().at(1).attachments[0].filePath).fileName(),
              QStringLiteral("DétailVirement (2).pdf"));
}

TEST_F(DocumentMailerTest, WithoutFolderEachFileIsAskedAndCancelledMembersAreListed) {
    files_.answer(dir_.filePath(QStringLiteral("un.pdf")))
        .answer(QString())
        .answer(dir_.filePath(QStringLiteral("trois.pdf")));
    DocumentMailer mailer(settings(MailChannel::DesktopClient, false), services_.services(),
                          &files_);
    const QStringList members = {QStringLiteral("00001 ALBERT"), QStringLiteral("00002 BRUNO"),
                                 QStringLiteral("00003 CARLA")};
    std::vector<Outcome> outcomes;
    for (const QString& m : members)
        outcomes.push_back(mailer.emailPdf(*statementOf(m), mailTo(m, QStringLiteral("a@b.fr"))));
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::Sent, Outcome::Skipped, Outcome::Sent}));
    EXPECT_EQ(services_.mail.sent().size(), 2u);
    ASSERT_EQ(files_.requests().size(), 3u);
    EXPECT_EQ(files_.requests()[0].title, QStringLiteral("Quilmera - Création d'un Fichier PDF"));
    EXPECT_EQ(files_.requests()[0].folder, dir_.path());
    EXPECT_EQ(services_.message.count(), 0);  // Cancel says nothing at the time

    EXPECT_EQ(mailer.finishRun(), QStringList{QStringLiteral("00002 BRUNO")});
    ASSERT_EQ(services_.message.count(), 1);
    EXPECT_TRUE(services_.message.lastText().contains(QStringLiteral("00002 BRUNO")));
    EXPECT_FALSE(services_.message.lastText().contains(QStringLiteral("ALBERT")));
    EXPECT_TRUE(mailer.finishRun().isEmpty());
    EXPECT_EQ(services_.message.count(), 1);
}

TEST_F(DocumentMailerTest, PdfFailureAndMailFailureAreToldApart) {
    const QString badPath = dir_.filePath(QStringLiteral("absent/releve.pdf"));
    files_.answer(badPath);
    DocumentMailer asking(settings(MailChannel::DesktopClient, false), services_.services(),
                          &files_);
    EXPECT_EQ(
        asking.emailPdf(*statementOf(QStringLiteral("x")), mailTo({}, QStringLiteral("a@b.fr"))),
        Outcome::PdfFailed);
    EXPECT_EQ(services_.mail.attempts(), 0);
    ASSERT_EQ(services_.message.count(), 1);
    const core::MsgRequest pdfMessage = services_.message.requests()[0];
    EXPECT_EQ(pdfMessage.text,
              QStringLiteral("Attention ! Ce fichier PDF ne peut pas être créé.\n") + badPath +
                  QStringLiteral("\n\nCe fichier est peut-être déjà utilisé ?"));
    EXPECT_EQ(pdfMessage.title, QStringLiteral("Quilmera - Fichier PDF"));
    EXPECT_EQ(pdfMessage.seconds, 30);

    services_.mail.failWith(QStringLiteral("Serveur injoignable"));
    DocumentMailer mailer(settings(MailChannel::Smtp), services_.services(), &files_);
    EXPECT_EQ(
        mailer.emailPdf(*statementOf(QStringLiteral("y")), mailTo({}, QStringLiteral("b@c.fr"))),
        Outcome::MailFailed);
    ASSERT_EQ(services_.message.count(), 2);
    const core::MsgRequest mailMessage = services_.message.requests()[1];
    EXPECT_NE(mailMessage.title, pdfMessage.title);
    EXPECT_TRUE(mailMessage.text.contains(QStringLiteral("b@c.fr")));
    EXPECT_TRUE(mailMessage.text.contains(QStringLiteral("Serveur injoignable")));
    EXPECT_TRUE(QFileInfo::exists(mailer.lastPdf()));
}

TEST_F(DocumentMailerTest, SaveAsPdfReturnsTheFileForTheShell) {
    DocumentMailer mailer(settings(MailChannel::Smtp), services_.services(), &files_);
    EXPECT_TRUE(mailer.saveAsPdf(*statementOf(QStringLiteral("x"))).isEmpty());  // Cancel
    EXPECT_TRUE(services_.status.progressValues().empty());

    const QString target = dir_.filePath(QStringLiteral("liste.pdf"));
    files_.answer(target);
    EXPECT_EQ(mailer.saveAsPdf(*statementOf(QStringLiteral("Zoé"))), target);
    EXPECT_TRUE(test::pdfText(target).contains(QStringLiteral("Décompte de Zoé")));
    EXPECT_EQ(services_.status.progressCaptions(),
              std::vector<QString>{QStringLiteral("Création d'un document PDF")});
    EXPECT_EQ(services_.status.currentStatus(), QStringLiteral("Prêt"));
}

TEST_F(DocumentMailerTest, PlainMessageFailureGoesBackToTheCaller) {
    DocumentMailer mailer(settings(MailChannel::DesktopClient), services_.services(), &files_);
    ASSERT_EQ(mailer.sendEmail(QStringLiteral("a@b.fr"), QStringLiteral("Bons d'achat"),
                               QStringLiteral("Corps"), {true, false, true}),
              Outcome::Sent);
    const core::MailMessage& m = services_.mail.sent().at(0);
    EXPECT_TRUE(m.attachments.empty());
    EXPECT_TRUE(m.saveAsDraft && m.readReceipt);

    services_.mail.failWith(QStringLiteral("refusé"));
    QString error;
    EXPECT_EQ(mailer.sendEmail(QStringLiteral("a@b.fr"), {}, {}, {}, &error), Outcome::MailFailed);
    EXPECT_EQ(error, QStringLiteral("refusé"));
    EXPECT_EQ(services_.message.count(), 0);
}

}  // namespace
}  // namespace qm::output
