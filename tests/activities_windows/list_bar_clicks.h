// The bars over an activity sheet's list driven as the user does: buttons clicked, menus opened
// with a click and walked with the keys, date fields dropped down to their calendar.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "activity/windows/activity_list_toolbar.h"
#include "activity/windows/activity_sheet_form.h"
#include "ui/widgets/date_pickers.h"

namespace qm::activity::test {

inline void settleBars() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline ActivityListToolBar* barOf(ActivitySheetForm& form, int bar) {
    for (auto* t : form.findChildren<ActivityListToolBar*>())
        if (t->bandActions()->panel() == &form.sideBar(bar))
            return t;
    return nullptr;
}

// The bar's top action of that key, else of that caption (an item without key).
inline QAction* barAction(ActivitySheetForm& form, int bar, const QString& keyOrCaption) {
    ActivityListToolBar* toolbar = barOf(form, bar);
    if (!toolbar)
        return nullptr;
    QAction* byCaption = nullptr;
    for (QAction* a : toolbar->bandActions()->topActions()) {
        const ui::PanelItem* item = toolbar->bandActions()->itemOf(a);
        if (item && item->key() == keyOrCaption)
            return a;
        if (item && !byCaption && item->key().isEmpty() && item->caption() == keyOrCaption)
            byCaption = a;
    }
    return byCaption;
}

// A picture of the window with the pop-ups over it drawn in their places.
inline void saveShot(QWidget& window, const QList<QWidget*>& popups, const QString& path) {
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    for (QWidget* p : popups) painter.drawPixmap(window.mapFromGlobal(p->pos()), p->grab());
    painter.end();
    picture.save(path);
}

// Clicks the bar's button.
inline void clickBar(ActivitySheetForm& form, int bar, const QString& key) {
    QAction* action = barAction(form, bar, key);
    ASSERT_NE(action, nullptr) << qPrintable(key);
    QWidget* button = barOf(form, bar)->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    settleBars();
}

// Opens the menu of the bar's item `top` with a click and clicks its entries along `path`: the
// sub-menus are opened with the right arrow, the last entry is clicked. `shot`: a picture of the
// window with its menus open is saved there before the last click.
inline void chooseInBar(ActivitySheetForm& form, int bar, const QString& top,
                        const QStringList& path, const QString& shot = {}) {
    QAction* action = barAction(form, bar, top);
    ASSERT_NE(action, nullptr) << qPrintable(top);
    auto* button = qobject_cast<QToolButton*>(barOf(form, bar)->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    ui::BandActions* actions = barOf(form, bar)->bandActions();
    int step = 0;
    int tries = 0;
    bool clicked = false;
    QList<QWidget*> open;
    std::function<void()> next = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* entry = actions->action(path[step]);
        if (!menu || !entry || !menu->actions().contains(entry)) {
            if (++tries < 200)
                QTimer::singleShot(10, next);
            else if (menu)
                menu->close();
            return;
        }
        open << menu;
        if (step + 1 < path.size()) {
            menu->setActiveAction(entry);
            QTest::keyClick(menu, Qt::Key_Right);
            ++step;
            QTimer::singleShot(10, next);
            return;
        }
        if (!shot.isEmpty())
            saveShot(form, open, shot);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        clicked = true;
    };
    QTimer::singleShot(0, next);
    if (button->popupMode() == QToolButton::MenuButtonPopup)
        button->showMenu();
    else
        QTest::mouseClick(button, Qt::LeftButton);
    settleBars();
    EXPECT_TRUE(clicked) << "the menus opened as far as " << step << " of " << qPrintable(top);
}

// Clicks the arrow of the bar's date field; the day picker it dropped down, if any.
inline ui::DatePicker* dropDate(ActivitySheetForm& form, int bar, const QString& key) {
    QToolButton* arrow = barOf(form, bar) ? barOf(form, bar)->dateArrow(key) : nullptr;
    EXPECT_NE(arrow, nullptr) << qPrintable(key);
    if (!arrow)
        return nullptr;
    QTest::mouseClick(arrow, Qt::LeftButton);
    settleBars();
    return qobject_cast<ui::DatePicker*>(QApplication::activePopupWidget());
}

// Clicks that day of the month the picker shows.
inline void clickDay(ui::DatePicker& picker, int day) {
    auto* days = picker.calendar()->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    const QAbstractItemModel* model = days->model();
    // Row 0 holds the names of the days. The ends of the grid show the next month's first days
    // and the previous month's last ones: the month's own small day is the first cell of its
    // number, its own large day the last.
    QModelIndex cell;
    for (int r = 1; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (index.data().toString() == QString::number(day) && (day >= 15 || !cell.isValid()))
                cell = index;
        }
    ASSERT_TRUE(cell.isValid()) << "no cell for day " << day;
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(cell).center());
    settleBars();
}

}  // namespace qm::activity::test
