#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/demo/demo_data.h"
#include "data/connection.h"
#include "output/document_render.h"
#include "payments/cheque_letters.h"
#include "payments/payments_fixture.h"
#include "payments/report_layout.h"
#include "rules/bank_details.h"

namespace qm::payments::test {

namespace {

class NoPrinter : public LetterPrinter {
public:
    QStringList printerNames() const override { return {}; }
    bool print(const output::Document&, const QString&, QString*) override { return false; }
};

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ChequeLetterPdf : public PaymentsDb {};

}  // namespace

TEST_P(ChequeLetterPdf, PrintedLetterReadsBackWithItsAmountInWords) {
    if (IsSkipped())
        return;
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is missing";
    QTemporaryDir dir;
    ASSERT_TRUE(writeDefaultReportLayout(dir.path(), nullptr));
    const qint64 reg = refund(product, Money::fromCents(22050), QStringLiteral("Marie DUPONT"));
    addRow("ACTIVITES_participants", {{"PARTICIPANT_id", reg},
                                      {"PARTICIPANT_ligne", 1},
                                      {"PARTICIPANT_prenoms", QStringLiteral("Léa")},
                                      {"PARTICIPANT_nom", QStringLiteral("DUPONT")},
                                      {"PARTICIPANT_selection", true}});
    services.message.answer(core::MsgAnswer::Yes);
    NoPrinter printer;
    ChequeLetterContext context{conn(), services.message, services.clock, dir.path(), &printer};
    const ChequeLetterOutcome out =
        PrintChequeLetters(context, ChequeLetterKind::Refund,
                           {QStringLiteral("BP"), QStringLiteral("CHQ"), QStringLiteral("000451"),
                            QStringLiteral("20/03/2024")},
                           {reg});
    ASSERT_EQ(out.status, ChequeLetterOutcome::Status::Committed);
    ASSERT_NE(out.letters, nullptr);

    const QString pdf = dir.filePath(QStringLiteral("lettres.pdf"));
    output::DocumentLayout layout(*out.letters);
    QString error;
    ASSERT_TRUE(output::writePdf(layout, pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf).simplified();
    for (const char* expected :
         {"Deux cent vingt euros et cinquante centimes", "000451", "Chère salariée,",
          "Madame Marie DUPONT", "TOULOUSE", "Léa DUPONT", "Mutuelle sport", "20/03/2024"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

QM_ON_EVERY_ENGINE(ChequeLetterPdf);

TEST(DemoFolder, EveryBankIdentifierPassesTheChecks) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("demo"));
    const app::demo::DemoResult built = app::demo::buildDemoData(folder, QDate(2024, 3, 15));
    ASSERT_TRUE(built.ok) << built.message.toStdString();
    EXPECT_TRUE(QFile::exists(reportLayoutPath(folder)));
    auto conn = data::Connection::open(data::DataTarget::from(folder));
    data::Query modes = conn->query(QStringLiteral(
        "SELECT MODE_id, MODE_virement, MODE_virement_banque, MODE_virement_guichet, "
        "MODE_virement_compte, MODE_virement_cle, MODE_virement_iban, MODE_virement_bic, "
        "MODE_ics FROM MODES_reglement"));
    int checked = 0;
    while (modes.next()) {
        const QString mode = modes.value(0).toString();
        if (modes.value(1).toBool())
            EXPECT_TRUE(rules::isRibKeyValid(
                modes.value(2).toString() + modes.value(3).toString() + modes.value(4).toString(),
                modes.value(5).toString(), false))
                << mode.toStdString();
        for (int c : {6, 7, 8}) {
            const QString value = modes.value(c).toString();
            if (value.isEmpty())
                continue;
            ++checked;
            const bool ok = c == 6   ? rules::isIbanValid(value)
                            : c == 7 ? rules::isBicValid(value)
                                     : rules::isCreditorIdValid(value);
            EXPECT_TRUE(ok) << mode.toStdString() << " " << value.toStdString();
        }
    }
    data::Query members =
        conn->query(QStringLiteral("SELECT OD_matricule, OD_iban_code, OD_iban_bic FROM OD"));
    while (members.next()) {
        for (int c : {1, 2}) {
            const QString value = members.value(c).toString();
            if (value.isEmpty())
                continue;
            ++checked;
            EXPECT_TRUE(c == 1 ? rules::isIbanValid(value) : rules::isBicValid(value))
                << members.value(0).toString().toStdString() << " " << value.toStdString();
        }
    }
    EXPECT_GE(checked, 3);
}

}  // namespace qm::payments::test
