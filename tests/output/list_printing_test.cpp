#include "output/list_printing.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QMap>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "core/money.h"
#include "core/services/scripted_message_service.h"
#include "output/document_layout.h"
#include "output/document_render.h"
#include "output/excel_export.h"
#include "output_test_support.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/list/list_printable.h"

namespace qm::output {
namespace {

using core::Money;
using ui::GroupedList;
using ui::ListColumn;
using ui::ListData;

QString eur(qint64 cents) {
    return test::plainSpaces(Money::fromCents(cents).toString(Money::Format::Currency));
}

// Stays grouped on activity then period (records in load order within a period): the name column
// carries the headings' captions and the "Enr : " count of the totals line, the amounts are summed
// per group.
GroupedList stays() {
    ListData d({ListColumn::text("Activité"), ListColumn::text("Séjour"), ListColumn::text("Nom"),
                ListColumn::money("Montant"), ListColumn::date("Inscription")});
    struct Row {
        const char16_t* activity;
        const char16_t* period;
        const char16_t* name;
        qint64 cents;
    };
    const Row rows[] = {{u"Cinéma", u"Mars", u"Zoé", 1250},
                        {u"Voyages", u"Été", u"Élise", 300000},
                        {u"Cinéma", u"Avril", u"Bruno", 1000},
                        {u"Cinéma", u"Mars", u"Adèle", 725}};
    qint64 key = 10;
    for (const Row& r : rows) {
        const int i = d.appendRow(++key);
        d.setText(i, 0, QString::fromUtf16(r.activity));
        d.setText(i, 1, QString::fromUtf16(r.period));
        d.setText(i, 2, QString::fromUtf16(r.name));
        d.setMoney(i, 3, Money::fromCents(r.cents));
        d.setDate(i, 4, QDate(2024, 3, int(key - 10)));
    }
    GroupedList list;
    list.setData(std::move(d));
    list.addLevel(QStringLiteral("Activité"));
    list.addLevel(QStringLiteral("Séjour"));
    list.update();
    return list;
}

using ListPrintingTest = test::GuiTest;

TEST_F(ListPrintingTest, GridKeepsShownColumnsLinesAndTheirKinds) {
    const GroupedList list = stays();
    ListPrintSettings settings;
    settings.title = QStringLiteral("Séjours\n\n");
    settings.widths = {2000};  // the name column as the grid shows it; the others measured
    const PrintableGrid grid = toPrintableGrid(ui::printableList(list), settings);

    EXPECT_EQ(grid.title, settings.title);
    ASSERT_EQ(grid.columns.size(), 3u);
    EXPECT_EQ(grid.columns[0].caption, "Nom");
    EXPECT_EQ(grid.columns[0].width, 2000);
    EXPECT_EQ(grid.columns[1].alignment, Qt::AlignRight);
    EXPECT_EQ(grid.columns[2].alignment, Qt::AlignLeft);

    struct Line {
        PrintableRow::Kind kind;
        int level;
        QString name;
        QString amount;
    };
    using K = PrintableRow::Kind;
    const std::vector<Line> expected = {
        {K::Group, 0, "Cinéma", eur(2975)},    {K::Group, 1, "Avril", eur(1000)},
        {K::Data, 0, "Bruno", eur(1000)},      {K::Group, 1, "Mars", eur(1975)},
        {K::Data, 0, "Zoé", eur(1250)},        {K::Data, 0, "Adèle", eur(725)},
        {K::Group, 0, "Voyages", eur(300000)}, {K::Group, 1, "Été", eur(300000)},
        {K::Data, 0, "Élise", eur(300000)},    {K::Total, 0, "Enr : 4", eur(302975)},
    };
    ASSERT_EQ(grid.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const PrintableRow& row = grid.rows[i];
        EXPECT_EQ(row.kind, expected[i].kind);
        EXPECT_EQ(row.level, expected[i].level);
        EXPECT_EQ(row.cells[0].text, expected[i].name);
        EXPECT_EQ(test::plainSpaces(row.cells[1].text), expected[i].amount);
    }
    // Amounts stay exact for the workbook; the count behind "Enr : 4" is no number there.
    EXPECT_EQ(grid.rows.back().cells[1].value.value<Money>(), Money::fromCents(302975));
    EXPECT_FALSE(grid.rows.back().cells[0].value.isValid());
    EXPECT_EQ(grid.rows[2].cells[2].value.toDate(), QDate(2024, 3, 3));
}

TEST_F(ListPrintingTest, MeasuredWidthHoldsTheWidestTextWithinBounds) {
    ui::PrintableList list;
    list.columns = {{QStringLiteral("Nom")}, {QStringLiteral("Montant"), true}};
    ui::PrintableListRow data;
    data.cells = {{QStringLiteral("Al"), {}}, {QStringLiteral("1,00 €"), {}}};
    ui::PrintableListRow total;
    total.kind = ui::DisplayRow::Kind::Total;
    total.cells = {{QStringLiteral("Enr : 1"), {}}, {QStringLiteral("123 456,00 €"), {}}};
    list.rows = {data, total};
    const FontStyle font;
    const QFontMetricsF bold(font.withBold().toQFont());
    // The bold total decides the amount column, not the short data value.
    EXPECT_GE(measuredColumnWidth(list, 1, font), bold.horizontalAdvance(total.cells[1].text));
    EXPECT_LT(measuredColumnWidth(list, 1, font), bold.horizontalAdvance(total.cells[1].text) * 2);

    // A memo is cut at the widest column rather than pushing the others off the page; an
    // empty column keeps a usable width.
    list.rows[0].cells[0].text = QString(400, QLatin1Char('x'));
    EXPECT_EQ(measuredColumnWidth(list, 0, font), kMaxMeasuredColumnWidth);
    ui::PrintableList empty;
    empty.columns = {{QString()}};
    EXPECT_EQ(measuredColumnWidth(empty, 0, font), kMinMeasuredColumnWidth);

    // Past the first rows only the longest text is measured, and it still counts.
    ui::PrintableList many;
    many.columns = {{QStringLiteral("Code")}};
    for (int i = 0; i < 1000; ++i) {
        ui::PrintableListRow r;
        r.cells = {{QStringLiteral("A"), {}}};
        many.rows.append(r);
    }
    const double narrow = measuredColumnWidth(many, 0, font);
    many.rows[900].cells[0].text = QStringLiteral("UN CODE BIEN PLUS LONG");
    EXPECT_GT(measuredColumnWidth(many, 0, font), narrow + 1000);
}

TEST_F(ListPrintingTest, PrintedListShowsTitleGroupCaptionsAndTotals) {
    const GroupedList list = stays();
    FrameSettings frame;
    frame.footer = QStringLiteral("Comité d'entreprise - 1 rue des Lilas - 75001 Paris");
    frame.printedAt = QDateTime(QDate(2024, 5, 2), QTime(9, 30));
    std::unique_ptr<Document> doc =
        printList(ui::printableList(list), QStringLiteral("Séjours"), frame);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->name, "Séjours");
    EXPECT_EQ(doc->header, "Séjours\n\n");
    EXPECT_EQ(doc->page.orientation, QPageLayout::Portrait);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sejours.pdf"));
    const DocumentLayout layout(std::move(*doc));
    ASSERT_EQ(layout.pageCount(), 1);
    QString error;
    ASSERT_TRUE(writePdf(layout, pdf, &error)) << error.toStdString();
    const QString text = test::pdfText(pdf, true);
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto lineWith = [&lines](const QString& what) {
        for (const QString& l : lines)
            if (l.contains(what))
                return l.simplified();
        return QString();
    };
    EXPECT_TRUE(text.contains(QStringLiteral("Séjours"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 / 1")));
    EXPECT_TRUE(text.contains(frame.footer));
    // Column captions, and no caption of a grouped column.
    EXPECT_TRUE(lineWith(QStringLiteral("Nom")).contains(QStringLiteral("Montant")));
    EXPECT_FALSE(text.contains(QStringLiteral("Activité")));
    // Each heading shows its caption beside its own total; the totals line ends the list.
    EXPECT_EQ(lineWith(QStringLiteral("Cinéma")), QStringLiteral("Cinéma ") + eur(2975));
    EXPECT_EQ(lineWith(QStringLiteral("Mars")), QStringLiteral("Mars ") + eur(1975));
    EXPECT_EQ(lineWith(QStringLiteral("Voyages")), QStringLiteral("Voyages ") + eur(300000));
    EXPECT_EQ(lineWith(QStringLiteral("Enr : 4")), QStringLiteral("Enr : 4 ") + eur(302975));
    EXPECT_LT(text.indexOf(QStringLiteral("Adèle")), text.indexOf(QStringLiteral("Voyages")));
    EXPECT_GT(text.indexOf(QStringLiteral("Enr : 4")), text.indexOf(QStringLiteral("Élise")));
}

TEST_F(ListPrintingTest, ListWithoutRecordsIsNotPrinted) {
    GroupedList list;
    list.setData(ListData({ListColumn::text("Nom"), ListColumn::money("Montant")}));
    EXPECT_EQ(printList(ui::printableList(list), QStringLiteral("Vide"), {}), nullptr);
}

TEST_F(ListPrintingTest, WorkbookHoldsTheListAsItLooks) {
    const PrintableGrid grid = toPrintableGrid(ui::printableList(stays()));
    QTemporaryDir dir;
    for (bool withoutTotals : {false, true}) {
        SCOPED_TRACE(withoutTotals ? "sans totalisation" : "with totals");
        const QString file = dir.filePath(withoutTotals ? "sans.xlsx" : "liste.xlsx");
        core::ScriptedMessageService messages;
        messages.answer(core::MsgAnswer::No);
        ASSERT_TRUE(exportGridToExcel(grid, file, withoutTotals, messages).written);
        const QMap<QString, QString> cells = test::readCells(file);
        EXPECT_EQ(cells.value("A1"), "Nom");
        EXPECT_EQ(cells.value("B1"), "Montant");
        EXPECT_EQ(cells.value("C1"), "Inscription");
        EXPECT_EQ(cells.value("A2"), "Cinéma");
        EXPECT_DOUBLE_EQ(cells.value("B2").toDouble(), 29.75);
        EXPECT_EQ(cells.value("A3"), "Avril");
        EXPECT_EQ(cells.value("A10"), "Élise");
        if (withoutTotals) {
            EXPECT_FALSE(cells.contains("A11"));
        } else {
            EXPECT_EQ(cells.value("A11"), "Enr : 4");
            EXPECT_DOUBLE_EQ(cells.value("B11").toDouble(), 3029.75);
        }
    }
}

}  // namespace
}  // namespace qm::output
