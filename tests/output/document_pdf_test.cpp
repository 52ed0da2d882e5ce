#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include "core/french_format.h"
#include "core/money.h"
#include "output/document.h"
#include "output/document_layout.h"
#include "output/document_render.h"
#include "output/printable_grid.h"
#include "output_test_support.h"

namespace qm::output {
namespace {

using core::Money;
using test::pdfText;

const QDateTime kPrintedAt(QDate(2024, 3, 15), QTime(10, 30, 5));

QString euros(qint64 units) {
    return Money::fromUnits(units).toString(Money::Format::Currency);
}

// An amount as the PDF text reads back.
QString shown(qint64 units) {
    return test::plainSpaces(euros(units));
}

// A list of two groups of `perGroup` shows each, subtotals and a grand total.
std::shared_ptr<PrintableGrid> groupedList(int perGroup) {
    auto grid = std::make_shared<PrintableGrid>();
    grid->title = QStringLiteral("Billetterie du 01/01/24 au 31/12/24\nInscriptions (Mois)\n\n");
    grid->columns = {{QStringLiteral("Adhérent"), 2600, Qt::AlignLeft},
                     {QStringLiteral("Spectacle"), 2600, Qt::AlignLeft},
                     {QStringLiteral("Montant"), 1500, Qt::AlignRight},
                     {QStringLiteral("Enr"), 600, Qt::AlignLeft, true}};
    qint64 grand = 0;
    for (const QString& show : {QStringLiteral("Concert"), QStringLiteral("Théâtre")}) {
        PrintableRow group;
        group.kind = PrintableRow::Kind::Group;
        group.cells = {{QStringLiteral("Groupe : ") + show, {}}, {}, {}, {}};
        grid->rows.push_back(group);
        qint64 subtotal = 0;
        for (int i = 1; i <= perGroup; ++i) {
            grid->rows.push_back(
                PrintableRow::data({QStringLiteral("Membre %1 %2").arg(show).arg(i), show,
                                    euros(10), QString::number(i)}));
            subtotal += 10;
        }
        PrintableRow total;
        total.kind = PrintableRow::Kind::Total;
        total.cells = {{QStringLiteral("Sous-total ") + show, {}}, {}, {euros(subtotal), {}}, {}};
        grid->rows.push_back(total);
        grand += subtotal;
    }
    PrintableRow total;
    total.kind = PrintableRow::Kind::Total;
    total.cells = {{QStringLiteral("Total général"), {}}, {}, {euros(grand), {}}, {}};
    grid->rows.push_back(total);
    return grid;
}

FrameSettings frameSettings() {
    FrameSettings f;
    f.footer = QStringLiteral("CSE Quilmera - 1 rue des Lilas - 75001 - Paris\nAgrément 12345");
    f.printedAt = kPrintedAt;
    return f;
}

class DocumentPdfTest : public test::GuiTest {
protected:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
};

TEST_F(DocumentPdfTest, GroupedListRunsOverThreePagesWithTitleCaptionsAndFrame) {
    auto grid = groupedList(60);
    Document doc = printGrid(grid);
    applyPageFrame(doc, frameSettings());
    DocumentLayout layout(std::move(doc));
    ASSERT_EQ(layout.pageCount(), 3);

    const QString file = path(QStringLiteral("liste.pdf"));
    QString error;
    ASSERT_TRUE(writePdf(layout, file, &error)) << error.toStdString();
    const QStringList pages = pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    const QString date =
        core::frenchLocale().toString(kPrintedAt.date(), QStringLiteral("ddd dd MM yyyy"));
    for (int i = 0; i < 3; ++i) {
        const QString& page = pages[i];
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(page.contains(QStringLiteral("Billetterie du 01/01/24 au 31/12/24")));
        EXPECT_TRUE(page.contains(QStringLiteral("Inscriptions (Mois)")));
        EXPECT_TRUE(page.contains(QStringLiteral("Adhérent")));  // captions on every page
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 / 3").arg(i + 1)));
        EXPECT_TRUE(page.contains(date));
        EXPECT_TRUE(page.contains(QStringLiteral("10:30:05")));
        EXPECT_TRUE(page.contains(QStringLiteral("Agrément 12345")));
        EXPECT_FALSE(page.contains(QStringLiteral("Enr")));  // hidden column
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Groupe : Concert")));
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("Sous-total Théâtre")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Total général")));
    EXPECT_TRUE(pages[2].contains(shown(1200)));
}

TEST_F(DocumentPdfTest, GroupHeadingIsNeverLeftAloneAtTheFootOfAPage) {
    // Find how many rows fill a page, then put a heading on the last line of page 1.
    auto probe = groupedList(200);
    DocumentLayout probeLayout(printGrid(probe));
    const int perPage = probeLayout.pageParts(0).front().last;

    auto grid = std::make_shared<PrintableGrid>(*groupedList(0));
    grid->rows.clear();
    for (int i = 0; i < perPage - 1; ++i)
        grid->rows.push_back(PrintableRow::data({QStringLiteral("Ligne %1").arg(i), {}, {}, {}}));
    PrintableRow group;
    group.kind = PrintableRow::Kind::Group;
    group.cells = {{QStringLiteral("Groupe suivant"), {}}, {}, {}, {}};
    grid->rows.push_back(group);
    grid->rows.push_back(PrintableRow::data({QStringLiteral("Après"), {}, {}, {}}));

    DocumentLayout layout(printGrid(grid));
    ASSERT_EQ(layout.pageCount(), 2);
    EXPECT_EQ(layout.pageParts(0).front().last, perPage - 1);
    EXPECT_EQ(layout.pageParts(1).front().first, perPage - 1);
}

TEST_F(DocumentPdfTest, StatementWithBoxTableSpansBarcodeAndPageBreak) {
    Document doc;
    doc.name = QStringLiteral("Décompte");
    doc.add(Paragraph{QStringLiteral("Décompte de votre inscription"),
                      FontStyle{}.withSize(14).withBold(), Qt::AlignHCenter});
    Box address;
    address.text = QStringLiteral("Monsieur Jean DUPONT\n12 avenue Foch\n69006 Lyon");
    address.width = cm(8);
    address.placement = Qt::AlignRight;
    address.spaceAfter = cm(0.5);
    doc.add(address);
    Table table;
    table.columns = {{cm(9), Qt::AlignLeft}, {cm(4), Qt::AlignRight}, {cm(4), Qt::AlignRight}};
    TableRow head;
    head.bold = true;
    head.background = QColor(200, 220, 255);
    head.cells = {textCell(QStringLiteral("Participant")),
                  textCell(QStringLiteral("Montants"), 2, Qt::AlignHCenter)};
    table.headerRows.push_back(head);
    TableRow row;
    row.cells = {textCell(QStringLiteral("Jean DUPONT, adulte, une description assez longue "
                                         "pour passer à la ligne dans sa colonne")),
                 textCell(euros(45)), textCell(euros(15))};
    table.rows.push_back(row);
    TableRow total;
    total.bold = true;
    total.color = Qt::darkRed;
    total.cells = {textCell(QStringLiteral("Reste à payer")), textCell(euros(30), 2)};
    table.rows.push_back(total);
    doc.add(table);
    doc.add(BarcodeBlock{QStringLiteral("FA24-00017")});
    doc.add(PageBreak{});
    doc.add(Paragraph{QStringLiteral("Conditions générales")});
    applyPageFrame(doc, frameSettings(), FrameOptions{false, true, false});

    DocumentLayout layout(std::move(doc));
    ASSERT_EQ(layout.pageCount(), 2);
    const QString file = path(QStringLiteral("decompte.pdf"));
    ASSERT_TRUE(writePdf(layout, file));
    const QStringList pages = pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Décompte de votre inscription")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("69006 Lyon")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Montants")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("passer à la ligne")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Reste à payer")));
    EXPECT_TRUE(pages[0].contains(shown(30)));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("FA24-00017")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Conditions générales")));
    // Several documents in one: the date alone, no page number; the footer on every page.
    for (const QString& page : pages) {
        EXPECT_FALSE(page.contains(QStringLiteral("Page ")));
        EXPECT_FALSE(page.contains(QStringLiteral("10:30:05")));
        EXPECT_TRUE(page.contains(QStringLiteral("CSE Quilmera - 1 rue des Lilas")));
    }
}

TEST_F(DocumentPdfTest, OmittedFooterLeavesTheBottomEmpty) {
    Document doc;
    doc.add(Paragraph{QStringLiteral("Corps")});
    applyPageFrame(doc, frameSettings(), FrameOptions{true, false, true});
    DocumentLayout layout(std::move(doc));
    const QString file = path(QStringLiteral("sans_pied.pdf"));
    ASSERT_TRUE(writePdf(layout, file));
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 / 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Agrément")));
}

TEST_F(DocumentPdfTest, PageRendersOffscreenWithLogoAndFrame) {
    QImage logo(200, 100, QImage::Format_RGB32);  // 96 dpi: drawn at half size, 100 x 50 pixels
    logo.fill(Qt::red);
    logo.setDotsPerMeterX(3780);
    logo.setDotsPerMeterY(3780);
    const QString logoPath = path(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoPath));

    FrameSettings settings = frameSettings();
    settings.logoLandscape = logoPath;
    auto grid = groupedList(3);
    Document doc = printGrid(grid, QPageLayout::Landscape);
    applyPageFrame(doc, settings);
    DocumentLayout layout(std::move(doc));

    const QImage page = renderPage(layout, 0, 96);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
    EXPECT_NEAR(page.width(), 1123, 1);  // A4 across at 96 dpi
    const QString png = path(QStringLiteral("page1.png"));
    ASSERT_TRUE(page.save(png));
    const QImage back(png);
    // The logo's top-left corner is 720 twips (48 px) from the left and 0.75 cm from the top.
    EXPECT_EQ(back.pixelColor(48 + 50, 28 + 25), QColor(Qt::red));
    EXPECT_NE(back.pixelColor(48 + 110, 28 + 25), QColor(Qt::red));
    auto inked = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (back.pixelColor(x, y).lightness() < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(QRect(back.width() - 200, 25, 160, 50)));  // date, time, page
    EXPECT_TRUE(renderPage(layout, 1, 96).isNull());
}

TEST_F(DocumentPdfTest, UnwritablePathFailsWithReason) {
    DocumentLayout layout(Document{});
    QString error;
    EXPECT_FALSE(writePdf(layout, path(QStringLiteral("absent/liste.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DocumentPdfTest, PrinterTakesTheSameDocument) {
    DocumentLayout layout(printGrid(groupedList(60)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = path(QStringLiteral("imprime.pdf"));
    printer.setOutputFileName(file);
    ASSERT_TRUE(printDocument(layout, printer));
    const QStringList pages = pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    EXPECT_EQ(pages.size(), layout.pageCount());
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total général")));
}

// Centring of the grid between the margins (portrait A4 with 0.5 cm margins).
TEST(GridCentring, IndentFromVisibleColumns) {
    const double printable = Document{}.printableWidth();
    struct Case {
        std::vector<PrintableColumn> columns;
        double indent;
    };
    const std::vector<Case> cases = {
        {{{QStringLiteral("A"), 2000}, {QStringLiteral("B"), 2000}},
         std::round((printable - 4000) / 2)},
        {{{QStringLiteral("A"), 2000}, {QStringLiteral("B"), 9000, Qt::AlignLeft, true}},
         std::round((printable - 2000) / 2)},
        {{{QStringLiteral("A"), 2000, Qt::AlignLeft, true}}, std::round(printable / 2)},
        {{{QStringLiteral("A"), printable + 500}}, 0},
    };
    for (const Case& c : cases) {
        PrintableGrid grid;
        grid.columns = c.columns;
        const Document doc = printGrid(grid);
        EXPECT_DOUBLE_EQ(std::get<Table>(doc.blocks.front()).indentLeft, c.indent);
    }
}

TEST(PageFrameSettings, LogoChoice) {
    QTemporaryDir dir;
    const QString portrait = dir.filePath(QStringLiteral("portrait.png"));
    const QString statement = dir.filePath(QStringLiteral("decompte.png"));
    QImage(4, 4, QImage::Format_RGB32).save(portrait);
    QImage(4, 4, QImage::Format_RGB32).save(statement);
    FrameSettings s;
    s.logoPortrait = portrait;
    s.logoLandscape = dir.filePath(QStringLiteral("absent.png"));
    s.statementLogo = statement;

    Document doc;
    applyPageFrame(doc, s, FrameOptions{false, true, true});
    EXPECT_EQ(doc.frame.logoPath, statement);
    applyPageFrame(doc, s);
    EXPECT_EQ(doc.frame.logoPath, portrait);
    s.statementLogo = dir.filePath(QStringLiteral("manquant.png"));
    applyPageFrame(doc, s, FrameOptions{false, true, true});
    EXPECT_EQ(doc.frame.logoPath, portrait);
    doc.page.orientation = QPageLayout::Landscape;
    applyPageFrame(doc, s);
    EXPECT_TRUE(doc.frame.logoPath.isEmpty());
}

}  // namespace
}  // namespace qm::output
