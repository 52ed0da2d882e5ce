#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>

#include "output/document_layout.h"
#include "output/document_render.h"
#include "output/output_test_support.h"
#include "support/screenshots.h"
#include "ui/widgets/output_view/preview_view.h"

using namespace qm::ui;
using qm::output::Document;
using qm::output::DocumentLayout;

namespace {

using qm::test::screenshotPath;

std::shared_ptr<const DocumentLayout> threePages() {
    Document doc;
    doc.name = QStringLiteral("Essai");
    doc.header = QStringLiteral("Essai\n\n");
    doc.frame.printedAt = QDateTime(QDate(2024, 5, 2), QTime(9, 30));
    doc.frame.footer = QStringLiteral("Comité d'entreprise");
    const char* pages[] = {"Première page", "Deuxième page", "Troisième page"};
    for (const char* text : pages) {
        if (text != pages[0])
            doc.add(qm::output::PageBreak{});
        qm::output::Paragraph p;
        p.text = QString::fromUtf8(text);
        p.font.pointSize = 24;
        doc.add(p);
    }
    return std::make_shared<const DocumentLayout>(std::move(doc));
}

class OutputViewPreview : public ::testing::Test {
protected:
    OutputViewPreview() {
        view.resize(700, 900);
        view.show();
        layout = threePages();
        view.setDocument(layout);
    }
    QToolButton* button(const char* tip) const {
        for (QToolButton* b : view.findChildren<QToolButton*>())
            if (b->toolTip() == QString::fromUtf8(tip))
                return b;
        return nullptr;
    }
    PreviewView view;
    std::shared_ptr<const DocumentLayout> layout;
};

TEST_F(OutputViewPreview, ShowsTheChosenPageOfTheDocument) {
    ASSERT_EQ(view.pageCount(), 3);
    EXPECT_EQ(view.currentPage(), 1);
    ASSERT_NE(button("Page suivante"), nullptr);
    button("Page suivante")->click();

    EXPECT_EQ(view.currentPage(), 2);
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("pageCaption"))->text(), "Page 2 / 3");
    // What shows is the second page, drawn at the zoom in use.
    const QImage expected = qm::output::renderPage(
        *layout, 1, view.logicalDpiX() * view.zoom() * view.devicePixelRatioF());
    EXPECT_EQ(view.pageImage().size(), expected.size());
    EXPECT_TRUE(view.pageImage().convertToFormat(QImage::Format_RGB32) ==
                expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(view.pageImage().convertToFormat(QImage::Format_RGB32) ==
                 qm::output::renderPage(*layout, 0, view.logicalDpiX() * view.zoom())
                     .convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(view.grab().save(screenshotPath(QStringLiteral("output_view_page2.png"))));

    // Navigation stops at both ends, and its buttons say so.
    view.lastPage();
    view.nextPage();
    EXPECT_EQ(view.pageCaption(), "Page 3 / 3");
    EXPECT_FALSE(button("Page suivante")->isEnabled());
    EXPECT_TRUE(button("Page précédente")->isEnabled());
    view.firstPage();
    view.previousPage();
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_FALSE(button("Première page")->isEnabled());

    view.clearDocument();
    EXPECT_EQ(view.pageCount(), 0);
    EXPECT_EQ(view.pageCaption(), "");
    EXPECT_TRUE(view.pageImage().isNull());
    EXPECT_FALSE(view.print());
}

TEST_F(OutputViewPreview, ZoomFitsTheSheetOrFollowsTheSteps) {
    // Fitted to the width, an A4 sheet fills the width of the page area, less its margins.
    EXPECT_EQ(view.zoomMode(), PreviewZoomMode::FitWidth);
    EXPECT_NEAR(view.pageImage().width(), 700 - 24 - 30, 30);

    view.setZoom(1.0);
    EXPECT_EQ(view.zoomMode(), PreviewZoomMode::Fixed);
    EXPECT_EQ(view.pageImage().width(), qRound(layout->pageSize().width() / 15.0));
    view.zoomIn();
    EXPECT_DOUBLE_EQ(view.zoom(), 1.25);
    view.setZoomMode(PreviewZoomMode::FitPage);
    EXPECT_LE(view.pageImage().height(), 900);

    const QSizeF a4(11906, 16838);
    const struct {
        PreviewZoomMode mode;
        QSize viewport;
        double zoom;
    } fits[] = {
        {PreviewZoomMode::FitWidth, {818, 400}, 1.0},  // 794 px wide at 96 dpi, 12 px each side
        {PreviewZoomMode::FitPage, {818, 400}, (400 - 24) / (16838 / 15.0)},
        {PreviewZoomMode::Fixed, {818, 400}, 0.3},
    };
    for (const auto& f : fits)
        EXPECT_NEAR(fittedZoom(f.mode, a4, f.viewport, 96, 0.3), f.zoom, 0.002);
    EXPECT_DOUBLE_EQ(steppedZoom(1.0, +1), 1.25);
    EXPECT_DOUBLE_EQ(steppedZoom(1.1, -1), 1.0);
    EXPECT_DOUBLE_EQ(steppedZoom(0.25, -1), 0.25);
    EXPECT_DOUBLE_EQ(steppedZoom(6.0, +1), 6.0);
}

TEST_F(OutputViewPreview, PrintsThePagesOfTheRangeOnly) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("imprime.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    QString error;
    ASSERT_TRUE(view.printTo(printer, &error)) << error.toStdString();

    const QString text = qm::output::test::pdfText(printer.outputFileName());
    EXPECT_FALSE(text.contains(QStringLiteral("Première page"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Deuxième page")));
    EXPECT_TRUE(text.contains(QStringLiteral("Troisième page")));
    // The frame numbers pages within the whole document.
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 / 3")));
}

}  // namespace
