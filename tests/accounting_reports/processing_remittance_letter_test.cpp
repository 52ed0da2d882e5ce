#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "accounting/processing/reconciliation.h"
#include "accounting/processing/remittance.h"
#include "accounting_reports/report_readers.h"
#include "output/document_layout.h"
#include "output/document_render.h"

namespace qm::accounting::reports::test {
namespace {

using core::Money;

class ProcessingPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "painting needs a QGuiApplication";
    }
    QString text(output::Document doc) {
        const QString path = dir.filePath(QStringLiteral("doc.pdf"));
        output::DocumentLayout layout(std::move(doc));
        QString error;
        EXPECT_TRUE(output::writePdf(layout, path, &error)) << error.toStdString();
        return pdfPages(path).join(QLatin1Char('\f'));
    }
    QTemporaryDir dir;
};

processing::Cheque cheque(double amount, const QString& label, const QString& piece,
                          bool frozen = false) {
    processing::Cheque c;
    c.amount = Money::fromDouble(amount);
    c.label = label;
    c.piece = piece;
    c.ticked = true;
    c.frozen = frozen;
    return c;
}

TEST_F(ProcessingPdfTest, RemittanceLetterShowsTheChequesTheirCountAndTotal) {
    processing::RemittanceLetter letter;
    letter.organisation = QStringLiteral("CSE Quilmera");
    letter.town = QStringLiteral("Lyon");
    letter.bankName = QStringLiteral("Banque du Rhône");
    letter.city = QStringLiteral("Lyon");
    letter.postcode = QStringLiteral("69001");
    letter.rib = QStringLiteral("FR76 3000 1234");
    letter.number = 2;
    letter.label = QStringLiteral("Mars");
    letter.dateText = QStringLiteral("20/03/2024");
    letter.cheques = {cheque(1200, QStringLiteral("MARTIN Paul - Voyage"), QStringLiteral("1001")),
                      cheque(50.5, QStringLiteral("DURAND Anne"), QStringLiteral("1002")),
                      cheque(99, QStringLiteral("AUTRE - remise"), QStringLiteral("1003"), true)};
    const QString pdf = text(processing::RemittanceLetterDocument(letter));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Remise n° 2 - Mars")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("69001 LYON")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Lyon, le 20/03/2024")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("FR76 3000 1234")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("trouver ci-joint")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("MARTIN Paul")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("Voyage")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("AUTRE")));  // another remittance's cheque
    const QString totals = pdf.mid(pdf.indexOf(QStringLiteral("Totaux")));
    ASSERT_FALSE(totals.isEmpty());
    const QString totalsLine = totals.left(totals.indexOf(u'\n'));
    EXPECT_TRUE(totalsLine.contains(QStringLiteral(" 2 "))) << totalsLine.toStdString();
    EXPECT_TRUE(totalsLine.contains(QStringLiteral("1 250,50"))) << totalsLine.toStdString();
}

TEST_F(ProcessingPdfTest, ReconciliationStatementListsTheUnpointedLinesAndTheirTotal) {
    processing::ReconciliationEntry pointed, out, in;
    pointed.date = QDate(2024, 3, 1);
    pointed.amount = Money::fromUnits(1000);
    pointed.label = QStringLiteral("Dépôt");
    pointed.pointed = true;
    out.date = QDate(2024, 3, 5);
    out.amount = Money::fromUnits(-200);
    out.piece = QStringLiteral("CHQ12");
    out.label = QStringLiteral("Fournisseur");
    in.date = QDate(2024, 3, 6);
    in.amount = Money::fromUnits(30);
    in.label = QStringLiteral("Remise");
    const QList<processing::ReconciliationEntry> entries{pointed, out, in};
    const auto figures = processing::ComputeReconciliation(
        Money::fromUnits(830), Money::fromUnits(1000), entries, {}, Money());
    const QString pdf = text(processing::ReconciliationStatementDocument(
        QStringLiteral("2024"), QStringLiteral("512000"), QStringLiteral("Banque"),
        QStringLiteral("31/03/2024"), figures, entries));
    EXPECT_TRUE(pdf.contains(QStringLiteral("512000 - Banque")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Opérations non pointées")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("CHQ12")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("Dépôt")));
    const QString total = pdf.mid(pdf.indexOf(QStringLiteral("Total")));
    EXPECT_TRUE(total.left(total.indexOf(u'\n')).contains(QStringLiteral("-170,00")));
}

}  // namespace
}  // namespace qm::accounting::reports::test
