#include <gtest/gtest.h>

#include "output/list_printing.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/list/list_printable.h"
#include "ui/model/panel/panel.h"
#include "ui/widgets/panel_view/command_band_panel.h"

using namespace qm;
using namespace qm::ui;

namespace {

const QString kApercu = QString::fromUtf16(u"ID_Aperçu");

TEST(PrintOrientation, PreviewTakesTheChoiceOfTheCommandBand) {
    Panel band;
    fillCommandBand(band);
    CommandBand states;
    states.enableItems({kApercu}, true);  // a list page offers its preview
    applyCommandBand(states, band);
    EXPECT_EQ(output::printOrientation(band), QPageLayout::Portrait) << "portrait at start";

    PanelItem* landscape = band.item(kApercu)->subItem(2);
    ASSERT_EQ(landscape->caption(), QStringLiteral("Paysage"));
    ASSERT_TRUE(band.userClick(landscape));
    EXPECT_EQ(output::printOrientation(band), QPageLayout::Landscape);
    // The band is brought up to date at every change of mode: the user's choice stays.
    applyCommandBand(states, band);
    EXPECT_EQ(output::printOrientation(band), QPageLayout::Landscape);

    ListData data({ListColumn::text("Nom")});
    data.setText(data.appendRow(1), 0, QStringLiteral("Durand"));
    GroupedList list;
    list.setData(std::move(data));
    output::ListPrintSettings settings;
    settings.orientation = output::printOrientation(band);
    auto doc = output::printList(printableList(list), QStringLiteral("Membres"), {}, settings);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->page.orientation, QPageLayout::Landscape);

    ASSERT_TRUE(band.userClick(band.item("orPortrait")));
    EXPECT_EQ(output::printOrientation(band), QPageLayout::Portrait);

    Panel noOption;
    EXPECT_EQ(output::printOrientation(noOption), QPageLayout::Landscape);
}

}  // namespace
