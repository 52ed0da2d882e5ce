#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include "ui/model/panel/sheet_items.h"

using namespace qm::ui;

// ---- clearing a panel -------------------------------------------------------------------------

namespace {

class PanelClearSheetItems : public ::testing::Test {
protected:
    void SetUp() override {
        payments = panel.add(ItemType::Group, "Règlements");
        payments->setExpanded(true);
        deposit = panel.addChild(payments, ItemType::Number, "ACOMPTE_montant");
        amount = panel.addChild(payments, ItemType::Number, "REGLEMENT_montant1");
        paid = panel.addChild(payments, ItemType::CheckBox, "REGLEMENT_check1");
        mode = panel.addChild(payments, ItemType::DropDownList, "REGLEMENT_mode1");
        wideOption = panel.addChild(payments, 650, "REGLEMENT_option1");
        details = panel.addChild(payments, ItemType::Heading, "REGLEMENT_details");
        bank = panel.addChild(details, ItemType::Text, "REGLEMENT_banque1");
        note = panel.addChild(payments, ItemType::Text);

        for (PanelItem* i : {deposit, amount, paid, mode, wideOption, bank, note}) {
            i->setValue(QStringLiteral("12"));
            i->setTag(QStringLiteral("11"));
            i->setChangedMark(true);
            i->setChecked(true);
        }
        mode->addEntry("Chèque", "3");
        details->setExpanded(true);
    }

    Panel panel;
    PanelItem *payments, *deposit, *amount, *paid, *mode, *wideOption, *details, *bank, *note;
};

}  // namespace

TEST_F(PanelClearSheetItems, PrefixLimitsTheClearingAndEachKindClearsItsOwnWay) {
    clearSheetItems(panel, "REGLEMENT_");

    EXPECT_EQ(deposit->text(), "12") << "outside the prefix";
    EXPECT_TRUE(deposit->changedMark());

    EXPECT_EQ(amount->text(), "");
    EXPECT_EQ(amount->tag(), QVariant(QString()));
    EXPECT_FALSE(amount->changedMark());
    EXPECT_TRUE(amount->isChecked()) << "a text item's tick is not touched";

    EXPECT_FALSE(paid->isChecked());
    EXPECT_EQ(paid->tag(), QVariant(false));
    EXPECT_EQ(paid->text(), "12") << "a check box keeps its value";

    EXPECT_EQ(mode->text(), "");
    EXPECT_EQ(mode->subItemCount(), 0) << "a drop-down list loses its entries";

    EXPECT_EQ(wideOption->text(), "") << "options from 610 up clear like text items";
    EXPECT_TRUE(wideOption->isChecked());

    EXPECT_EQ(bank->text(), "") << "nested items are cleared too";
    EXPECT_EQ(note->text(), "12") << "an item without key is left alone";
    EXPECT_TRUE(payments->isExpanded());
    EXPECT_TRUE(details->isExpanded()) << "nothing folds unless asked";
    EXPECT_TRUE(panel.redraw());
}

TEST_F(PanelClearSheetItems, EmptyPrefixClearsEveryKeyedItemButGroupsAndMayFoldAndStaySuspended) {
    clearSheetItems(panel, {}, true, true);

    EXPECT_EQ(deposit->text(), "");
    EXPECT_EQ(panel.item("Règlements")->text(), "") << "never had a value";
    EXPECT_TRUE(payments->isExpanded()) << "a top-level group stays open";
    EXPECT_FALSE(details->isExpanded()) << "opened items below the top level fold";
    EXPECT_FALSE(panel.redraw()) << "the caller goes on filling and resumes drawing";
}

// ---- date checks --------------------------------------------------------------------------------

namespace {

const AccountingYearBounds kYear{QDate(2024, 9, 1), QDate(2025, 9, 30)};

struct PaymentLine {
    QString amount;
    QString date;
    QString piece;
    bool changed = true;
    bool shown = true;
};

// Payment lines as the sheets lay them out: amount, date, mode, piece, for each line.
void addLine(Panel& panel, int n, const PaymentLine& line) {
    const QString s = QString::number(n);
    panel.add(ItemType::Number, "REGLEMENT_montant" + s)->setValue(line.amount);
    PanelItem* date = panel.add(ItemType::TextDropDown, "REGLEMENT_date" + s);
    date->setValue(line.date);
    date->setChangedMark(line.changed);
    date->setVisible(line.shown);
    panel.add(ItemType::DropDownList, "REGLEMENT_mode" + s);
    panel.add(ItemType::Text, "REGLEMENT_piece" + s)->setValue(line.piece);
}

struct DateCase {
    const char* what;
    PaymentLine line;
    QString message;
};

}  // namespace

TEST(PanelCheckDateItems, ChangedShownDatesAreCheckedAgainstTheAccountingYear) {
    const std::vector<DateCase> cases = {
        {"inside the year", {"50", "15/01/2025", ""}, ""},
        {"first day", {"50", "01/09/2024", ""}, ""},
        {"last day of the overlap", {"50", "30/09/2025", ""}, ""},
        {"day before the start",
         {"50", "31/08/2024", ""},
         "La date doit être supérieure au 01/09/2024"},
        {"after the overlap",
         {"50", "01/10/2025", ""},
         "La date doit être inférieure au 30/09/2025"},
        {"no date", {"50", "32/13/2024", ""}, "La date est erronée !"},
        {"empty line, bad date", {"0,00 €", "31/08/2020", ""}, ""},
        {"no amount but a piece",
         {"", "31/08/2020", "CH 123"},
         "La date doit être supérieure au 01/09/2024"},
        {"hidden", {"50", "31/08/2020", "", true, false}, ""},
        {"not changed", {"50", "31/08/2020", "", false}, ""},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.what);
        Panel panel;
        panel.add(ItemType::Number, "ACOMPTE_montant");
        addLine(panel, 1, c.line);
        const qm::core::CheckFailure failure =
            checkDateItems(panel, kYear).value_or(qm::core::CheckFailure{});
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.focusKey,
                  c.message.isEmpty() ? QString() : QStringLiteral("REGLEMENT_date1"));
    }
}

TEST(PanelCheckDateItems, EmptyLineLosesItsMarksAndTheFirstFaultStopsTheWalk) {
    Panel panel;
    addLine(panel, 1, {"0", "31/08/2020", ""});
    addLine(panel, 2, {"10", "31/08/2020", ""});
    addLine(panel, 3, {"10", "nimporte", ""});
    for (PanelItem* i : panel.items()) i->setChangedMark(true);

    const std::optional<qm::core::CheckFailure> failure = checkDateItems(panel, kYear);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->focusKey, "REGLEMENT_date2");
    // The date and the three items after it: the rest of its line and the next line's amount.
    for (const char* key :
         {"REGLEMENT_date1", "REGLEMENT_mode1", "REGLEMENT_piece1", "REGLEMENT_montant2"})
        EXPECT_FALSE(panel.item(key)->changedMark()) << key;
    for (const char* key : {"REGLEMENT_montant1", "REGLEMENT_date2", "REGLEMENT_date3"})
        EXPECT_TRUE(panel.item(key)->changedMark()) << key;
}

// ---- lookups and captions -----------------------------------------------------------------------

TEST(PanelSheetLookups, PaymentLinesAreWalkedWithoutGaps) {
    Panel panel;
    panel.add(ItemType::Heading, "REGLEMENT_ligne1", "05/01/2025");
    panel.add(ItemType::Heading, "REGLEMENT_ligne2", "05/02/2025");
    panel.add(ItemType::Heading, "REGLEMENT_ligne4", "05/04/2025");

    EXPECT_TRUE(paymentLineExists(panel, "05/02/2025"));
    EXPECT_FALSE(paymentLineExists(panel, "05/04/2025")) << "line 3 is missing";
    EXPECT_FALSE(paymentLineExists(panel, "05/02/2025 "));
}

TEST(PanelSheetLookups, CaptionIsSetOnlyOnAnExistingItem) {
    Panel panel;
    panel.add(ItemType::Text, "ACTIVITE_agence", "Agence");

    setItemCaption(panel, "activite_agence", "Site", " :\t");
    setItemCaption(panel, "ACTIVITE_secteur", "Secteur", " :\t");
    EXPECT_EQ(panel.item("ACTIVITE_agence")->caption(), "Site :\t");
    EXPECT_EQ(panel.count(), 1);
}

TEST(PanelSheetLookups, BandFoldsAndUnfoldsEveryGroup) {
    Panel sheet;
    PanelItem* first = sheet.add(ItemType::Group, "Identite");
    PanelItem* second = sheet.add(ItemType::Group, "Courriels");
    PanelItem* gmail = sheet.addChild(second, ItemType::CheckBox, "GMAIL");
    Panel band;
    PanelItem* unfold = band.add(ItemType::Button, "Déplier");
    PanelItem* fold = band.add(ItemType::Button, "Replier");
    PanelItem* save = band.add(ItemType::Button, "ID_Enregistrer");

    toggleSheetExpand(sheet, *unfold);
    EXPECT_TRUE(first->isExpanded() && second->isExpanded());
    EXPECT_FALSE(gmail->isExpanded()) << "only groups";
    toggleSheetExpand(sheet, *save);
    EXPECT_TRUE(first->isExpanded());
    toggleSheetExpand(sheet, *fold);
    EXPECT_FALSE(first->isExpanded() || second->isExpanded());
}

// ---- edit start --------------------------------------------------------------------------------

namespace {

struct EditCase {
    const char* what;
    int type;
    const char* command;
    bool flagOnly;  // flagViewMode rather than selectItemText
    EditStart expected;
};

}  // namespace

TEST(PanelSheetEditing, SelectionAndRefusalByCommandAndKind) {
    const EditStart untouched{3, 4, false};
    const std::vector<EditCase> cases = {
        {"text in view mode", ItemType::Text, "ID_Visualiser", false, {7, 7, true}},
        {"date text in edit", ItemType::TextDropDown, "ID_Modifier", false, {0, 7, false}},
        {"number, new record", ItemType::Number, "ID_Nouveau", false, {0, 7, false}},
        {"check box in view mode", ItemType::CheckBox, "ID_Visualiser", false, untouched},
        {"multi-line text is not among them", ItemType::MultiLineText, "ID_Visualiser", false,
         untouched},
        {"flag, view mode", ItemType::CheckBox, "ID_Visualiser", true, {3, -1, true}},
        {"flag, modify mode", ItemType::Text, "ID_Modifier", true, {3, -1, false}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        Panel panel;
        PanelItem* item = panel.add(c.type, "ACTIVITE_lieu");
        item->setValue(QStringLiteral("Valence"));
        EditStart edit = untouched;
        if (c.flagOnly)
            flagViewMode(c.command, edit);
        else
            selectItemText(c.command, *item, edit);
        EXPECT_EQ(edit.selStart, c.expected.selStart);
        EXPECT_EQ(edit.selLength, c.expected.selLength);
        EXPECT_EQ(edit.cancel, c.expected.cancel);
    }
}
