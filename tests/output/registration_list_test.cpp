#include <gtest/gtest.h>

#include "core/services/recording_status_service.h"
#include "output/barcode.h"
#include "output/printable_grid.h"
#include "output_test_support.h"

namespace qm::output {
namespace {

RegistrationListFilters billetterie() {
    RegistrationListFilters f;
    f.caption = QStringLiteral("Billetterie");
    f.from = QDate(2024, 1, 1);
    f.to = QDate(2024, 12, 31);
    return f;
}

TEST(RegistrationListTitle, NamesThePeriodAndEveryFilter) {
    struct Case {
        std::function<void(RegistrationListFilters&)> set;
        const char* title;
    };
    const std::vector<Case> cases = {
        {[](auto&) {}, "Billetterie du 01/01/24 au 31/12/24\nInscriptions (Toutes)"},
        {[](auto& f) {
             f.unpaidOnly = true;
             f.month = true;
             f.hasYearPanel = true;
             f.year = QStringLiteral("n");
         },
         "Billetterie du 01/01/24 au 31/12/24 (non soldées)\nInscriptions (Mois)\nExercice n"},
        // The first ticked period wins; a year panel on "Tous" ends with a line feed.
        {[](auto& f) {
             f.week = true;
             f.month = true;
             f.hasYearPanel = true;
         },
         "Billetterie du 01/01/24 au 31/12/24\nInscriptions (Semaine)\n"},
        {[](auto& f) {
             f.day = true;
             f.week = true;
             f.selectionFilterActive = true;
             f.selectionFilterCaption = QStringLiteral("Spectacle = Concert");
         },
         "Billetterie du 01/01/24 au 31/12/24\n Filtre (Spectacle = Concert)\nInscriptions (Jour)"},
    };
    for (const Case& c : cases) {
        RegistrationListFilters f = billetterie();
        c.set(f);
        EXPECT_EQ(registrationListTitle(f), QString::fromUtf8(c.title));
    }
}

TEST(RegistrationList, PrintsUnderItsTitleInTheChosenOrientation) {
    auto list = std::make_shared<PrintableGrid>();
    list->columns = {{QStringLiteral("Adhérent"), 3000}};
    RegistrationListFilters filters = billetterie();
    FrameSettings frame;
    EXPECT_EQ(printRegistrationList(list, filters, frame), nullptr);  // header row only

    list->rows.push_back(PrintableRow::data({QStringLiteral("Dupont")}));
    core::RecordingStatusService status;
    auto landscape = printRegistrationList(list, filters, frame, &status);
    ASSERT_NE(landscape, nullptr);
    EXPECT_EQ(landscape->page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(landscape->name, QStringLiteral("Billetterie"));
    EXPECT_EQ(landscape->header, registrationListTitle(filters));
    EXPECT_EQ(status.progressValues(), (std::vector<int>{10, 50, 100}));
    EXPECT_EQ(status.progressCaptions(), std::vector<QString>{QStringLiteral("Edition en cours")});
    filters.portrait = true;
    EXPECT_EQ(printRegistrationList(list, filters, frame)->page.orientation, QPageLayout::Portrait);
}

class BarcodeTest : public test::GuiTest {};

TEST_F(BarcodeTest, Code39ImageForTheListColumn) {
    QString error;
    const QImage code =
        barcodeImage(QStringLiteral("ab-12"), QSize(240, 80), {BarcodeType::Code39, false}, &error);
    ASSERT_FALSE(code.isNull()) << error.toStdString();
    // Bars across the whole width of the middle line: dark and light runs alternate.
    int changes = 0;
    for (int x = 1; x < code.width(); ++x)
        changes += (code.pixelColor(x, 40).lightness() < 128) !=
                   (code.pixelColor(x - 1, 40).lightness() < 128);
    EXPECT_GT(changes, 20);
    EXPECT_NE(code,
              barcodeImage(QStringLiteral("AB-13"), QSize(240, 80), {BarcodeType::Code39, false}));
    EXPECT_EQ(code, barcodeImage(QStringLiteral(" AB-12 "), QSize(240, 80),
                                 {BarcodeType::Code39, false}));

    EXPECT_TRUE(barcodeImage(QStringLiteral("é_#"), QSize(240, 80), {}, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(barcodeImage(QString(), QSize(240, 80)).isNull());
}

}  // namespace
}  // namespace qm::output
