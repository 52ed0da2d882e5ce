#pragma once

// A record panel on screen driven with the keys and the mouse, as the user drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "ui/widgets/panel_view/entry_list_popup.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::activities::test {

// A record panel on screen as the user reaches its items: the current item set as the arrow
// keys set it, F2 to type, F4 to open its list, Space to tick.
struct PanelKeys {
    ui::PanelView* view;

    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    ui::PanelItem* item(const QString& key) const { return &view->panel()->require(key); }
    // Makes the item current and presses a key on it.
    void press(const QString& key, int qtKey) const {
        view->setCurrentIndex(view->indexOf(item(key)));
        QTest::keyClick(view, Qt::Key(qtKey));
        settle();
    }
    // Clicks the item's button with the mouse.
    void clickButton(const QString& key) const {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->buttonRect(item(key)).center());
        settle();
    }
    // Opens the item's list with F4 and clicks the entry of that caption.
    void choose(const QString& key, const QString& caption) const {
        press(key, Qt::Key_F4);
        auto* popup = qobject_cast<ui::EntryListPopup*>(view->dropDownWindow());
        ASSERT_NE(popup, nullptr) << qPrintable(key);
        QListWidget* list = popup->list();
        const QList<QListWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(caption);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
        settle();
    }
    // The entries the item's list offers.
    QStringList entries(const QString& key) const {
        press(key, Qt::Key_F4);
        QStringList texts;
        if (auto* popup = qobject_cast<ui::EntryListPopup*>(view->dropDownWindow())) {
            for (int i = 0; i < popup->list()->count(); ++i)
                texts << popup->list()->item(i)->text();
            QTest::keyClick(popup->list(), Qt::Key_Escape);
            settle();
        }
        return texts;
    }
    // Types over the item's text with F2 and Return.
    void type(const QString& key, const QString& text) const {
        press(key, Qt::Key_F2);
        QWidget* editor = view->activeEditor();
        ASSERT_NE(editor, nullptr) << qPrintable(key);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
};

}  // namespace qm::activities::test
