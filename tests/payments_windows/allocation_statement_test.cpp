#include "payments/allocation_statement.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/services/recording_status_service.h"
#include "output/document_render.h"
#include "payments/payments_fixture.h"

namespace qm::payments::test {

namespace {

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class AllocationStatement : public PaymentsDb {
protected:
    // Two ticketing registrations of 1234, the first ticked, the second given 20 by hand.
    AllocationGrid twoRows() {
        const qint64 show =
            addRow("BILLETTERIES", {{"BILLETTERIE_etablissement", QStringLiteral("Théâtre")}});
        for (int family : {60, 35})
            addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("Billetterie")},
                                 {"ACTIVITE_matricule", QStringLiteral("1234")},
                                 {"ACTIVITE_id", show},
                                 {"ACTIVITE_inscription", QDate(2024, 3, 1)},
                                 {"ACCORD_etat", 1},
                                 {"TOTAL_famille", QVariant::fromValue(Money::fromUnits(family))}});
        AllocationGrid g;
        g.load(LoadAllocationCandidates(conn(), {{QStringLiteral("1234")}}));
        g.setTicked(0, true);
        g.setAllocation(1, QStringLiteral("40/2"));
        return g;
    }
    AllocationStatementInput input(const AllocationGrid& g) {
        AllocationStatementInput in;
        in.member = QStringLiteral("1234");
        in.label = QStringLiteral("Billetterie");
        in.date = QStringLiteral("15/03/2024");
        in.amount = QStringLiteral("80,0");  // as the panel shows it, not reformatted
        in.mode = QStringLiteral("CHQ");
        in.piece = QStringLiteral("CH0042");
        in.grid = allocationGridPicture(g);
        in.today = QDate(2024, 3, 15);
        return in;
    }
};

}  // namespace

TEST_P(AllocationStatement, ReadsBackFromPdfWithMemberPaymentAndGrid) {
    if (IsSkipped())
        return;
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is missing";
    // A title code outside 1-3 prints as one blank; the town prints in capitals.
    conn().exec(QStringLiteral("UPDATE OD SET OD_genre = 4, OD_service = ? WHERE OD_matricule = ?"),
                {QStringLiteral("Atelier B"), QStringLiteral("1234")});
    const AllocationGrid g = twoRows();
    core::RecordingStatusService status;
    const output::Document doc = BuildAllocationStatement(conn(), input(g), &status);
    EXPECT_EQ(status.progressValues(), (std::vector<int>{0, 20, 40, 60, 80}));
    EXPECT_EQ(status.busyDepth(), 0);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ventilation.pdf"));
    output::DocumentLayout layout(doc);
    QString error;
    ASSERT_TRUE(output::writePdf(layout, pdf, &error)) << error.toStdString();
    const QString raw = pdfText(pdf);
    const QString text = raw.simplified();
    for (const char* expected :
         {"Règlements de plusieurs activités", "Récapitulatif au 15/03/2024",
          "Réf. Adhérent : 1234", "Service : Atelier B", "Libellé : Billetterie", "Montant : 80,0",
          "Mode : CHQ", "Pièce : CH0042", "Marie DUPONT", "3 rue Haute", "31000 TOULOUSE",
          "Détail du Règlement", "Activité", "Règlements", "Solde", "En attente en €", "95", "✓",
          "15"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << raw.toStdString();
    // The ticked row holds its whole rest in the currency format; the typed one its evaluation.
    EXPECT_TRUE(text.contains(QStringLiteral("60,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("20,00")));
    EXPECT_FALSE(text.contains(QStringLiteral("Madame")));
}

TEST_P(AllocationStatement, GridIsCentredOnlyWhenNarrowerAndAnUnknownMemberDrawsNothing) {
    if (IsSkipped())
        return;
    const AllocationGrid g = twoRows();
    AllocationStatementInput in = input(g);
    auto gridOf = [](const output::Document& d) {
        return std::get<output::Table>(d.blocks.back());
    };

    for (auto& c : in.grid.columns) c.width = 1500;
    const output::Document wide = BuildAllocationStatement(conn(), in);
    ASSERT_GT(in.grid.width(), wide.printableWidth());
    EXPECT_EQ(gridOf(wide).indentLeft, 0);

    for (auto& c : in.grid.columns) c.width = 1000;
    const output::Document narrow = BuildAllocationStatement(conn(), in);
    EXPECT_EQ(gridOf(narrow).indentLeft, std::round((narrow.printableWidth() - 8000) / 2));
    EXPECT_EQ(gridOf(narrow).rows.size(), 3u);  // two registrations and the total

    in.member = QStringLiteral("9999");
    core::RecordingStatusService status;
    const output::Document none = BuildAllocationStatement(conn(), in, &status);
    EXPECT_TRUE(none.blocks.empty());
    EXPECT_TRUE(none.header.isEmpty());
    EXPECT_EQ(status.busyDepth(), 0);
}

QM_ON_EVERY_ENGINE(AllocationStatement);

}  // namespace qm::payments::test
