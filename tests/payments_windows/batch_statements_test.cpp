#include "payments/batches/batch_statements.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "output/document_layout.h"
#include "output/document_render.h"
#include "payments/batches/batch_mailer.h"
#include "payments/payments_fixture.h"

namespace qm::payments::test {

namespace {

using core::MsgAnswer;

const QString kIban = QStringLiteral("FR7630006000011234567890189");

// Spaces as pdftotext gives them back.
QString plain(QString text) {
    return text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
}

QString cur(double units) {
    return plain(Money::fromDouble(units).toString(Money::Format::Currency));
}

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return plain(QString::fromUtf8(p.readAllStandardOutput()));
}

// A mail channel that refuses one address.
struct RefusingTransport : core::MailTransport {
    bool send(const core::MailMessage& message, QString* error) override {
        if (message.to.contains(refused)) {
            if (error)
                *error = QStringLiteral("boîte pleine");
            return false;
        }
        sent.push_back(message);
        return true;
    }
    QString refused;
    std::vector<core::MailMessage> sent;
};

class BatchStatements : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        conn().exec(
            QStringLiteral("UPDATE REMBTS SET REMBT_date_debut = ?, REMBT_date_fin = ?, "
                           "REMBT_vba_pourcentage = ?, REMBT_vba_plafond = ? WHERE Enr = ?"),
            {QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("TauxSport"),
             QStringLiteral("PlafondSport"), product});
        addRow("REMBTS", {{"REMBT_etablissement", QStringLiteral("Culture")},
                          {"REMBT_date_debut", QDate(2024, 1, 1)},
                          {"REMBT_date_fin", QDate(2024, 12, 31)},
                          {"REMBT_vba_pourcentage", QStringLiteral("Inconnue")}});
        scheme = addRow("MA", {{"MA_description", QStringLiteral("Multi 2024")},
                               {"MA_date_debut", QDate(2024, 1, 1)},
                               {"MA_date_fin", QDate(2024, 12, 31)},
                               {"MA_pourcentage", 0.2},
                               {"MA_plafond_annuel", QVariant::fromValue(Money::fromUnits(500))}});
        services.macros.returns(QStringLiteral("Fonctions"), QStringLiteral("TauxSport"), 0.5);
        services.macros.returns(QStringLiteral("Fonctions"), QStringLiteral("PlafondSport"), 300);
        conn().exec(QStringLiteral("UPDATE OD SET OD_contact_email = ? WHERE OD_matricule = ?"),
                    {QStringLiteral("marie@example.org"), QStringLiteral("1234")});
        other = addRow("OD", {{"OD_matricule", QStringLiteral("5678")},
                              {"OD_nom", QStringLiteral("MARTIN")},
                              {"OD_prenoms", QStringLiteral("Paul")},
                              {"OD_contact_email", QStringLiteral("paul@example.org")}});
        first =
            scalar(QStringLiteral("SELECT Enr FROM OD WHERE OD_matricule = '1234'")).toLongLong();
    }

    qint64 registration(const char* member, const char* table, qint64 id, double total, double ce,
                        double family = 0) {
        return addRow("ACTIVITES",
                      {{"ACTIVITE_table", QString::fromUtf8(table)},
                       {"ACTIVITE_matricule", QString::fromUtf8(member)},
                       {"ACTIVITE_id", id},
                       {"ACTIVITE_annee", 2024},
                       {"ACTIVITE_analytique", QStringLiteral("AN1")},
                       {"ACTIVITE_inscription", QDate(2024, 3, 1)},
                       {"ACTIVITE_lieu", QStringLiteral("Stade")},
                       {"ACCORD_etat", 1},
                       {"TOTAL_total", QVariant::fromValue(Money::fromDouble(total))},
                       {"TOTAL_ce", QVariant::fromValue(Money::fromDouble(ce))},
                       {"TOTAL_famille", QVariant::fromValue(Money::fromDouble(family))}});
    }
    void payment(qint64 enr, double amount, const char* mode) {
        addRow("ACTIVITES_reglements",
               {{"REGLEMENT_id", enr},
                {"REGLEMENT_montant", QVariant::fromValue(Money::fromDouble(amount))},
                {"REGLEMENT_mode", mode ? QVariant(QString::fromUtf8(mode)) : QVariant()}});
    }

    // 1234: a refund with one refunded participant and a multi-activity registration of two
    // lines, besides a refund of the year paid in full; 5678: one refund.
    QList<qint64> transferRows() {
        const qint64 refundRow = registration("1234", "REMBT", product, 100, 60);
        addRow("ACTIVITES_participants",
               {{"PARTICIPANT_id", refundRow},
                {"PARTICIPANT_ligne", 1},
                {"PARTICIPANT_selection", true},
                {"PARTICIPANT_prenoms", QStringLiteral("Léa")},
                {"PARTICIPANT_nom", QStringLiteral("DUPONT")},
                {"PARTICIPANT_nombre", 1.0},
                {"PARTICIPANT_montant", QVariant::fromValue(Money::fromUnits(100))},
                {"PARTICIPANT_participation", QVariant::fromValue(Money::fromUnits(60))}});
        const qint64 multi = registration("1234", "MA", scheme, 200, 40);
        int line = 0;
        for (const auto& [label, invoiced, share] :
             {std::tuple{"Piscine", 120, 24}, std::tuple{"Théâtre", 80, 16}})
            addRow("ACTIVITES_details",
                   {{"DETAIL_id", multi},
                    {"DETAIL_ligne", ++line},
                    {"DETAIL_libelle", QString::fromUtf8(label)},
                    {"DETAIL_montant_facture", QVariant::fromValue(Money::fromUnits(invoiced))},
                    {"DETAIL_participation", QVariant::fromValue(Money::fromUnits(share))}});
        payment(registration("1234", "REMBT", product, 50, 50), 50, "CHQ");  // settled
        // Neither a partly paid one nor one paid without a mode counts as settled.
        payment(registration("1234", "REMBT", product, 70, 70), 30, "CHQ");
        payment(registration("1234", "REMBT", product, 20, 20), 20, nullptr);
        const qint64 martin = registration("5678", "REMBT", product, 30, 30);
        return {refundRow, 0, multi, martin};
    }

    QString read(const output::Document& doc) {
        const QString path = dir.filePath(QStringLiteral("statement.pdf"));
        EXPECT_TRUE(output::writePdf(output::DocumentLayout(doc), path));
        return pdfText(path);
    }
    bool noPdfText() {
        return QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }

    QTemporaryDir dir;
    qint64 scheme = 0, other = 0, first = 0;
};

}  // namespace

TEST_P(BatchStatements, TransferStatementShowsRightsDetailAndTotalsPerMember) {
    if (IsSkipped())
        return;
    if (noPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QList<qint64> rows = transferRows();
    BatchStatementRequest request{rows, 0, QStringLiteral("20/03/2024"),
                                  QStringLiteral("Virements")};
    const BatchStatement s =
        BuildTransferStatement(conn(), services.clock, &services.macros, request, &services.status);
    EXPECT_EQ(s.members, (QList<qint64>{first, other}));
    // The failing rate macro is reported once; its cell stays empty.
    EXPECT_TRUE(s.macroError.contains(QStringLiteral("Inconnue"))) << s.macroError.toStdString();

    const QStringList pages = read(s.document).split(u'\f');
    ASSERT_GE(pages.size(), 2);
    const QString& one = pages[0];
    for (const QString& expected :
         {QStringLiteral("Récapitulatif des droits annuels 2024"), QStringLiteral("Mutuelle sport"),
          QStringLiteral("50,00%"), cur(300),
          cur(250),  // the ceiling less the refund settled in full
          QStringLiteral("Multi 2024"), QStringLiteral("20,00%"), cur(500),
          QStringLiteral("Détail du virement"), QStringLiteral("Léa DUPONT"),
          QStringLiteral("Piscine"), QStringLiteral("Théâtre"),
          cur(190),  // 300 − 50 settled − 60 of this refund
          cur(460),  // 500 − 40 of the multi-activity registration
          QStringLiteral("Total du virement"),
          QStringLiteral("La somme de ") + cur(100) +
              QStringLiteral(" sera virée sur votre compte le 20/03/2024")})
        EXPECT_TRUE(one.contains(expected)) << expected.toStdString() << "\n" << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("MARTIN")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("MARTIN")));
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("La somme de ") + cur(30)));

    // One member asked for: that section alone.
    request.member = other;
    const BatchStatement only =
        BuildTransferStatement(conn(), services.clock, &services.macros, request);
    EXPECT_EQ(only.members, QList<qint64>{other});
    EXPECT_FALSE(read(only.document).contains(QStringLiteral("Léa DUPONT")));
}

TEST_P(BatchStatements, DebitStatementShowsCostPaidCollectedAndBalance) {
    if (IsSkipped())
        return;
    if (noPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const qint64 holidays = registration("1234", "ANCV", 0, 300, 0, 300);
    payment(holidays, 100, "CHQ");
    addRow("ACTIVITES_reglements",
           {{"REGLEMENT_id", holidays},
            {"REGLEMENT_type", QStringLiteral("EC")},
            {"REGLEMENT_echeance_date", QDate(2024, 3, 10)},
            {"REGLEMENT_echeance_montant", QVariant::fromValue(Money::fromUnits(80))},
            {"REGLEMENT_montant", QVariant::fromValue(Money())},
            {"REGLEMENT_compta", 0}});
    const qint64 cinema = registration("1234", "Cinéma", 0, 50, 0, 50);  // no payment line
    const qint64 shop = registration("5678", "VENTES", 0, 10, 0, 10);
    const BatchStatement s = BuildDebitStatement(
        conn(), services.clock,
        {{holidays, cinema, shop}, first, QString(), QStringLiteral("Prélèvements")});
    EXPECT_EQ(s.members, QList<qint64>{first});
    const QString text = read(s.document);
    for (const QString& expected :
         {QStringLiteral("Détail des prélèvements"), QStringLiteral("ANCV"),
          QStringLiteral("Cinéma"), cur(300), cur(100), cur(200),
          cur(80),   // the instalment due by the date
          cur(120),  // what remains after it
          QStringLiteral("Total du prélèvement"),
          // The Cinéma line collects its whole balance; no date: today.
          QStringLiteral("La somme de ") + cur(130) +
              QStringLiteral(" sera prélevée sur votre compte le 15/03/2024")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("MARTIN")));
}

TEST_P(BatchStatements, MailsAfterTheCommitShowTheBatchAndCountOnlyWhatWent) {
    if (IsSkipped())
        return;
    if (noPdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    addRow("MODES_reglement", {{"MODE_id", QStringLiteral("BQS")},
                               {"MODE_libelle", QStringLiteral("Banque SEPA")},
                               {"MODE_virement", 1},
                               {"MODE_compte2", QStringLiteral("512100")},
                               {"MODE_intitule2", QStringLiteral("Banque SEPA")},
                               {"MODE_journal2", QStringLiteral("BS")},
                               {"MODE_virement_nom", QStringLiteral("CSE Demo")},
                               {"MODE_virement_iban", kIban},
                               {"MODE_virement_bic", QStringLiteral("BNPAFRPP")}});
    conn().exec(QStringLiteral("UPDATE OD SET OD_iban_code = ?, OD_iban_bic = ?, "
                               "OD_rib_beneficiaire = OD_nom"),
                {kIban, QStringLiteral("AGRIFRPP")});
    addRow("OD", {{"OD_matricule", QStringLiteral("9999")},
                  {"OD_nom", QStringLiteral("SANSMAIL")},
                  {"OD_iban_code", kIban},
                  {"OD_iban_bic", QStringLiteral("AGRIFRPP")},
                  {"OD_rib_beneficiaire", QStringLiteral("SANSMAIL")}});
    const QList<qint64> rows{registration("1234", "REMBT", product, 100, 60),
                             registration("1234", "REMBT", product, 10, 10),
                             registration("5678", "REMBT", product, 30, 30),
                             registration("9999", "REMBT", product, 5, 5)};

    RefusingTransport transport;
    transport.refused = QStringLiteral("paul@example.org");
    core::Services s = services.services();
    s.mail = &transport;
    BatchStatementMailer::Setup setup;
    setup.kind = BatchSheetKind::Transfers;
    setup.mail.emailingFolder = dir.path();
    setup.selected = rows;
    int forms = 0;
    BatchStatementMailer mailer(conn(), s, setup, [&forms](output::EmailForm& form) {
        ++forms;
        form.validate();
    });
    for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes}) services.message.answer(a);
    SepaRunContext context{conn(), services.message, services.clock, &mailer};
    const SepaRunInput input{QStringLiteral("20/03/2024"), QStringLiteral("BQS"),
                             QStringLiteral("LOT1"), QStringLiteral("Remboursements"),
                             dir.filePath(QStringLiteral("lot.xml"))};
    const SepaRunOutcome outcome = WriteSepaCreditTransfer(context, input, rows);
    ASSERT_EQ(outcome.status, SepaRunOutcome::Status::Committed) << outcome.message.toStdString();

    EXPECT_EQ(forms, 1);
    EXPECT_EQ(mailer.report().sent, 1);
    ASSERT_EQ(mailer.report().failures.size(), 1);
    EXPECT_TRUE(mailer.report().failures[0].contains(QStringLiteral("paul@example.org")));
    EXPECT_TRUE(
        services.message.lastText().startsWith(QStringLiteral("Un Courriel a été envoyé !")));
    EXPECT_TRUE(services.message.lastText().contains(QStringLiteral("MARTIN")));
    ASSERT_EQ(transport.sent.size(), 1u);
    const core::MailMessage& mail = transport.sent[0];
    EXPECT_EQ(mail.to, QStringList{QStringLiteral("marie@example.org")});
    EXPECT_TRUE(mail.subject.endsWith(QStringLiteral("Virement des activités au 15/03/2024")));
    ASSERT_EQ(mail.attachments.size(), 1u);
    // The statement was drawn before the batch settled the registrations: it shows what is paid.
    const QString text = pdfText(mail.attachments[0].filePath);
    EXPECT_TRUE(text.contains(QStringLiteral("La somme de ") + cur(70))) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements")), 4);
}

QM_ON_EVERY_ENGINE(BatchStatements);

}  // namespace qm::payments::test
