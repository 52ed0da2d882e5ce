#include <gtest/gtest.h>

#include "ui/model/dates/sheet_date_items.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

using namespace qm::ui;

namespace {

const QDate kToday(2024, 6, 10);

// Restores the program's choice after each test.
class SheetDates : public ::testing::Test {
protected:
    void TearDown() override { setSheetDatesTypedOnly(false); }
};

TEST_F(SheetDates, ArrowCompletesTheTextAndOpensThePickerOnDateItemsOnly) {
    const struct {
        const char* key;
        const char* text;
        const char* extraKeys;
        bool typedOnly;
        bool dateItem;
        const char* value;
        bool picker;
    } cases[] = {
        {"ACTIVITE_date_debut", "150324", "", false, true, "15/03/2024", true},
        {"ACTIVITE_date_debut", "10524", "", false, true, "01/05/2024", true},
        {"SAISON_DATE_fin", "15032024", "", false, true, "15/03/2024", true},
        {"ECHEANCE_a_partir", "15/03", "", false, true, "15/03/2024", true},
        {"ACTIVITE_inscription", "", "", false, true, "", true},
        // A text that is no date is emptied, even when cut by position.
        {"ACTIVITE_date", "1-5-24", "", false, true, "", true},
        {"ACTIVITE_date", "31/02/2024", "", false, true, "", true},
        // Keys that lack the word count when the caller lists them.
        {"PRET_a_partir", "150324", "BONSACHAT_extraction PRET_a_partir", false, true, "15/03/2024",
         true},
        {"PRET_a_partir", "150324", "", false, false, "150324", false},
        {"ACTIVITE_nom", "150324", "", false, false, "150324", false},
        // The user's "Calendrier2": completed in place, nothing opens.
        {"ACTIVITE_date", "150324", "", true, true, "15/03/2024", false},
        {"ACTIVITE_nom", "abc", "", true, false, "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        setSheetDatesTypedOnly(c.typedOnly);
        const SheetDateArrow arrow =
            sheetDateArrow(QString::fromUtf8(c.key), QString::fromUtf8(c.text),
                           QString::fromUtf8(c.extraKeys), kToday);
        EXPECT_EQ(arrow.dateItem, c.dateItem);
        EXPECT_EQ(arrow.value, QString::fromUtf8(c.value));
        EXPECT_EQ(arrow.openPicker, c.picker);
    }
}

TEST_F(SheetDates, CompletionIsTheUsersEditAndARefusedEditChangesNothing) {
    Panel panel;
    PanelItem* date = panel.add(ItemType::TextDropDown, QStringLiteral("ACTIVITE_date"));
    date->setDropDown(DropDown::Date);
    QStringList events;
    QObject::connect(&panel, &Panel::valueChanged, [&](PanelItem* item, Origin origin) {
        events << item->text() + (origin == Origin::User ? " user" : " program");
    });
    bool refuse = false;
    QObject::connect(&panel, &Panel::editStarting,
                     [&](PanelItem*, EditStart& edit) { edit.cancel = refuse; });

    date->setValue(QStringLiteral("150324"));
    events.clear();
    EXPECT_TRUE(runSheetDateArrow(panel, date, {}, kToday));
    EXPECT_EQ(events, QStringList{"15/03/2024 user"});

    // Already a date: no edit at all, even where edits are refused.
    refuse = true;
    events.clear();
    EXPECT_TRUE(runSheetDateArrow(panel, date, {}, kToday));
    EXPECT_TRUE(events.isEmpty());

    // A sheet in view mode keeps what the item shows and opens nothing.
    date->setValue(QStringLiteral("150324"));
    events.clear();
    EXPECT_FALSE(runSheetDateArrow(panel, date, {}, kToday));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(date->text(), QStringLiteral("150324"));
}

}  // namespace
