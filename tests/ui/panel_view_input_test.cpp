#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "data/catalogue/table_def.h"
#include "ui/model/panel/input_checks.h"
#include "ui/model/panel/panel.h"
#include "ui/widgets/panel_view/panel_delegate.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm::ui;

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A record sheet keyed by the columns of a small table, as the windows build theirs.
class PanelInputTest : public ::testing::Test {
protected:
    PanelInputTest() {
        label = panel.add(ItemType::Text, "ESSAI_libelle", "Libellé :");
        hidden = panel.add(ItemType::Text, "ESSAI_cache", "Caché :");
        hidden->setVisible(false);
        start = panel.add(ItemType::TextDropDown, "ESSAI_date", "Date :");
        start->setDropDown(DropDown::Date);
        option = panel.add(ItemType::CheckBox, "ESSAI_option", "Option");
        count = panel.add(ItemType::Number, "ESSAI_nombre", "Nombre :");
        amount = panel.add(ItemType::Number, "ESSAI_montant", "Montant :");
        applyColumnLimits(panel, qm::data::TableBuilder(QStringLiteral("ESSAI"))
                                     .text(QStringLiteral("ESSAI_libelle"), 8)
                                     .text(QStringLiteral("ESSAI_cache"), 8)
                                     .date(QStringLiteral("ESSAI_date"))
                                     .yesNo(QStringLiteral("ESSAI_option"))
                                     .integer(QStringLiteral("ESSAI_nombre"))
                                     .money(QStringLiteral("ESSAI_montant"))
                                     .build());
        QObject::connect(&panel, &Panel::textTyped, [this](PanelItem* item, const QString& text) {
            typed << item->key() + "=" + text;
        });
        QObject::connect(&panel, &Panel::inputRefused,
                         [this](PanelItem*, const QString& text) { refusals << text; });
        view.resize(520, 320);
        view.show();
        view.activateWindow();
        QApplication::setActiveWindow(&view);
        settle();
    }

    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(view.activeEditor()); }
    PanelItem* edited() const { return view.panelDelegate()->editedItem(); }

    Panel panel;
    PanelView view{&panel};
    PanelItem* label;
    PanelItem* hidden;
    PanelItem* start;
    PanelItem* option;
    PanelItem* count;
    PanelItem* amount;
    QStringList typed;
    QStringList refusals;
};

}  // namespace

TEST_F(PanelInputTest, ColumnsGiveTheLimitsAndKindsOfTheFields) {
    EXPECT_EQ(label->maxLength(), 8);
    EXPECT_EQ(start->format(), ItemFormat::ShortDate);
    EXPECT_EQ(count->format(), ItemFormat::Number);
    EXPECT_EQ(amount->format(), ItemFormat::Currency);
    EXPECT_EQ(option->format(), QString()) << "a tick takes nothing typed";

    // An amount shows as money whatever form it was loaded in.
    amount->setValue("150");
    EXPECT_EQ(view.model()->data(view.indexOf(amount, PanelModel::ValueColumn)).toString(),
              QString::fromUtf8("150,00\u00a0€"));

    // A field is as wide as what it holds, not as the whole cell.
    const QRect cell = view.valueRect(start);
    const QRect field = PanelDelegate::fieldRect(cell, *start);
    EXPECT_LT(field.width(), cell.width() / 2);
    EXPECT_EQ(view.dropDownRect(start).right(), field.right()) << "the arrow ends the field";
}

TEST_F(PanelInputTest, EveryKeyReachesThePanelBeforeTheFieldIsLeft) {
    view.setCurrentIndex(view.indexOf(label));
    QTest::keyClick(&view, Qt::Key_A);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), "bc");
    EXPECT_EQ(typed, (QStringList{"ESSAI_libelle=a", "ESSAI_libelle=ab", "ESSAI_libelle=abc"}));
    EXPECT_TRUE(label->text().isEmpty()) << "the value itself changes when the edit ends";

    // The column keeps 8 characters: the editor takes no more, and a NUL is refused as typed.
    QTest::keyClicks(editor(), "defghijk");
    EXPECT_EQ(editor()->text(), QStringLiteral("abcdefgh"));
    editor()->setSelection(2, 1);
    editor()->insert(QString(QChar(0)));
    EXPECT_EQ(editor()->text(), QStringLiteral("abcdefgh"));
    QTest::keyClick(editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(label->text(), QStringLiteral("abcdefgh"));
}

TEST_F(PanelInputTest, TabGoesFromFieldToFieldAndNeverLeavesThePanel) {
    ASSERT_TRUE(view.editItem(label));
    QTest::keyClicks(editor(), "Un");
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(label->text(), "Un") << "Tab ends the edit with what was typed";
    EXPECT_EQ(edited(), start) << "the hidden field is passed over";

    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(edited(), nullptr);
    EXPECT_EQ(view.itemAt(view.currentIndex()), option) << "a tick is stopped on, not edited";
    QTest::keyClick(&view, Qt::Key_Tab);
    settle();
    EXPECT_EQ(edited(), count);
    QTest::keyClick(editor(), Qt::Key_Tab);
    QTest::keyClick(editor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(edited(), label) << "round the panel to its first field";
    QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(edited(), amount);
    EXPECT_TRUE(view.isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == &view);
}

TEST_F(PanelInputTest, TextThatDoesNotReadKeepsTheFieldWithItsMessage) {
    struct Case {
        PanelItem* item;
        const char* text;
        const char* corrected;
        QString message;
    } cases[] = {
        {start, "32/13/2026", "31/12/2026", refusedDateText()},
        {count, "abc", "12+3", refusedNumberText()},
        {amount, "abc", "150", refusedNumberText()},
    };
    for (const Case& c : cases) {
        PanelItem* item = c.item;
        SCOPED_TRACE(item->key().toStdString());
        refusals.clear();
        ASSERT_TRUE(view.editItem(item));
        QTest::keyClicks(editor(), c.text);
        QTest::keyClick(editor(), Qt::Key_Tab);
        settle();
        EXPECT_EQ(refusals, QStringList{c.message});
        EXPECT_EQ(edited(), item) << "the field stays open";
        EXPECT_TRUE(item->text().isEmpty()) << "nothing written, nothing becomes 0";
        EXPECT_FALSE(view.commitEdit()) << "a save stops on it too";
        EXPECT_EQ(edited(), item);

        editor()->selectAll();
        QTest::keyClicks(editor(), c.corrected);
        EXPECT_TRUE(view.commitEdit());
        EXPECT_EQ(item->text(), c.corrected);
        EXPECT_EQ(edited(), nullptr);
    }

    // Dropped on request: the edit ends with nothing written and no message.
    refusals.clear();
    ASSERT_TRUE(view.editItem(count));
    QTest::keyClicks(editor(), "x");
    EXPECT_FALSE(view.commitEdit(true));
    EXPECT_EQ(edited(), nullptr);
    EXPECT_EQ(panel.editingItem(), nullptr);
    EXPECT_EQ(count->text(), "12+3");
    EXPECT_TRUE(refusals.isEmpty());
}

TEST(PanelInputRefusal, WhatEachKindOfFieldTakes) {
    Panel panel;
    PanelItem* text = panel.add(ItemType::Text, "T");
    text->setMaxLength(5);
    PanelItem* date = panel.add(ItemType::Text, "D");
    date->setFormat(ItemFormat::ShortDate);
    PanelItem* number = panel.add(ItemType::Number, "N");
    number->setFormat(ItemFormat::Number);
    const QDate today(2026, 3, 15);
    struct Case {
        PanelItem* item;
        QString text;
        QString refusal;
    } cases[] = {
        {text, "abcde", {}},
        {text, "abcdef", tooLongText(5)},
        {text, QStringLiteral("ab") + QChar(0) + "c", refusedCharacterText()},
        {date, "", {}},
        {date, "150324", {}},
        {date, "15/03", {}},
        {date, "29/02/2025", refusedDateText()},
        {date, "demain", refusedDateText()},
        {number, "  ", {}},
        {number, "12+3", {}},
        {number, QString::fromUtf8("&é"), {}},
        {number, "1 234,50", {}},
        {number, "12a", refusedNumberText()},
        {number, "5/0", refusedNumberText()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inputRefusal(*c.item, c.text, today), c.refusal)
            << c.item->key().toStdString() << " " << c.text.toStdString();
}
