#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "core/money.h"
#include "output/document_layout.h"
#include "output/document_render.h"
#include "output/printable_grid.h"
#include "output/statement_tables.h"
#include "output_test_support.h"
#include "ui/model/panel/panel_item.h"

namespace qm::output {
namespace {

using activity::MemberHistoryTable;
using activity::PaymentScheduleTable;
using core::Money;

QString euros(qint64 units) {
    return Money::fromUnits(units).toString(Money::Format::Currency);
}

// The table the schedule query gives for a starting balance of 100 and payments of 30 and 70.
PaymentScheduleTable settledSchedule() {
    PaymentScheduleTable t;
    t.heading = QStringLiteral("Règlements");
    t.header = {QStringLiteral("N°"),       QStringLiteral("Date échéance"),
                QStringLiteral("Montant"),  QStringLiteral("Date règlement"),
                QStringLiteral("Montant"),  QStringLiteral("Mode"),
                QStringLiteral("N° Pièce"), QStringLiteral("Solde")};
    t.rows = {{"1", "05/03/2024", euros(30), "04/03/2024", euros(30), "CHQ", "1234567", euros(70)},
              {"2", "05/04/2024", euros(70), "", "", "", "", euros(70)},
              {"3", "", "", "06/04/2024", euros(70), "ESP", "", euros(0)}};
    t.state = QStringLiteral("Soldé");
    t.balanceState = activity::BalanceState::Settled;
    t.balance = Money();
    return t;
}

Document statement() {
    Document doc;
    doc.name = QStringLiteral("Décompte");
    doc.frame.enabled = false;
    doc.add(Paragraph{QStringLiteral("Décompte d'inscription")});
    return doc;
}

class StatementTablesTest : public test::GuiTest {
protected:
    QString pdf(const Document& doc) {
        const QString path = dir_.filePath(QStringLiteral("decompte.pdf"));
        DocumentLayout layout(doc);
        QString error;
        EXPECT_TRUE(writePdf(layout, path, &error)) << error.toStdString();
        return test::pdfText(path, true);
    }
    QTemporaryDir dir_;
};

TEST_F(StatementTablesTest, PaymentsCloseTheStatementWithTheirState) {
    Document doc = statement();
    addPaymentSchedule(doc, settledSchedule());
    ASSERT_EQ(doc.blocks.size(), 3u);
    const auto& heading = std::get<Paragraph>(doc.blocks[1]);
    EXPECT_EQ(heading.text, QStringLiteral("Règlements"));
    EXPECT_TRUE(heading.font.bold);
    EXPECT_EQ(heading.font.pointSize, 11);

    const auto& table = std::get<Table>(doc.blocks[2]);
    ASSERT_EQ(table.columns.size(), 8u);
    ASSERT_EQ(table.rowCount(), 4);  // three lines and the closing row
    const TableRow closing = table.rowAt(3);
    ASSERT_EQ(closing.cells.size(), 3u);
    EXPECT_EQ(closing.cells[0].colSpan, 6);
    EXPECT_EQ(closing.cells[1].text, QStringLiteral("Soldé"));
    EXPECT_EQ(closing.cells[1].background, kFixedCellColour);
    EXPECT_EQ(closing.cells[2].text, euros(0));
    EXPECT_EQ(closing.cells[2].bold, true);
    // Every column shows its widest text; the table is centred between the margins.
    EXPECT_GT(table.columns[6].width, TextMeasure(table.font).advance("1234567", false));
    EXPECT_NEAR(table.indentLeft, (doc.printableWidth() - table.width()) / 2, 1);

    const QString text = pdf(doc);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    auto lineWith = [&](const QString& needle) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(needle))
                return i;
        return -1;
    };
    // Lines in the order of their due date, the closing state last.
    EXPECT_LT(lineWith("Règlements"), lineWith("Date échéance"));
    EXPECT_LT(lineWith("Date échéance"), lineWith("1234567"));
    EXPECT_LT(lineWith("1234567"), lineWith("05/04/2024"));
    EXPECT_LT(lineWith("06/04/2024"), lineWith("Soldé"));
    EXPECT_TRUE(lines.value(lineWith("1234567")).simplified().endsWith("70,00 €"));
}

TEST_F(StatementTablesTest, StateColourAndBoxedHeadingArePainted) {
    struct Case {
        const char* state;
        activity::BalanceState balance;
        QColor painted;
    } cases[] = {{"à Régler", activity::BalanceState::Owed, QColor(255, 128, 0)},
                 {"à Rembourser", activity::BalanceState::ToRefund, QColor(0, 255, 0)}};
    for (const Case& c : cases) {
        PaymentScheduleTable t = settledSchedule();
        t.state = QString::fromUtf8(c.state);
        t.balanceState = c.balance;
        t.balance = Money::fromUnits(-50);
        Document doc = statement();
        addPaymentSchedule(doc, t, {true, 0});
        const auto& box = std::get<Box>(doc.blocks[1]);
        EXPECT_EQ(box.text, QStringLiteral("Règlements"));
        EXPECT_EQ(box.width, doc.printableWidth());
        EXPECT_EQ(box.textColor, QColor(Qt::white));

        DocumentLayout layout(doc);
        const QImage page = renderPage(layout, 0, 72);
        int stateColoured = 0;
        int workspace = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor p = page.pixelColor(x, y);
                stateColoured += p == c.painted;
                workspace += p == box.fill;
            }
        EXPECT_GT(stateColoured, 50) << c.state;
        EXPECT_GT(workspace, 500) << c.state;
        EXPECT_TRUE(pdf(doc).contains(QString::fromUtf8(c.state)));
    }
}

TEST_F(StatementTablesTest, WideTableStartsAtTheMargin) {
    PaymentScheduleTable t = settledSchedule();
    t.rows[0][6] = QString(120, QLatin1Char('9'));
    Document doc = statement();
    addPaymentSchedule(doc, t, {false, 4000});
    const auto& table = std::get<Table>(doc.blocks.back());
    EXPECT_GT(table.width(), 4000);
    EXPECT_EQ(table.indentLeft, 0);
}

TEST_F(StatementTablesTest, HistoryRecapCentredUnderItsHeading) {
    MemberHistoryTable recap;
    Document empty = statement();
    addMemberHistoryRecap(empty, recap);
    EXPECT_EQ(empty.blocks.size(), 1u) << "no season: not even the heading";

    recap.printed = true;
    recap.heading = QStringLiteral("Récapitulatif de la Billetterie\n Année 2024");
    recap.header = {QStringLiteral("Coût adhérent"), QStringLiteral("Participation"),
                    QStringLiteral("Cout Total")};
    recap.values = {euros(15), QString(), euros(40)};
    Document doc = statement();
    addMemberHistoryRecap(doc, recap);
    ASSERT_EQ(doc.blocks.size(), 3u);
    const auto& heading = std::get<Paragraph>(doc.blocks[1]);
    EXPECT_TRUE(heading.text.startsWith(QStringLiteral("\n\nRécapitulatif")));
    EXPECT_TRUE(heading.font.bold);
    const auto& table = std::get<Table>(doc.blocks[2]);
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_NEAR(table.indentLeft, (doc.printableWidth() - table.width()) / 2, 1);
    const QString text = pdf(doc).simplified();
    EXPECT_TRUE(text.contains("Récapitulatif de la Billetterie Année 2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("Coût adhérent Participation Cout Total 15,00 € 40,00 €"))
        << text.toStdString();

    // The total alone: one column, centred on its own width.
    recap.totalOnly = true;
    Document totalOnly = statement();
    addMemberHistoryRecap(totalOnly, recap);
    const auto& single = std::get<Table>(totalOnly.blocks[2]);
    ASSERT_EQ(single.columns.size(), 1u);
    EXPECT_EQ(single.headerRows[0].cells[0].text, QStringLiteral("Cout Total"));
    EXPECT_EQ(single.rows[0].cells[0].text, euros(40));
    EXPECT_NEAR(single.indentLeft, (totalOnly.printableWidth() - single.width()) / 2, 1);
    EXPECT_FALSE(pdf(totalOnly).contains("Participation"));
}

}  // namespace
}  // namespace qm::output
