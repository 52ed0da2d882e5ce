#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "support/screenshots.h"
#include "ui/model/dates/sheet_date_items.h"
#include "ui/widgets/date_pickers.h"
#include "ui/widgets/flex_calendar.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm::ui;

namespace {

using qm::test::screenshotPath;

void mouse(QWidget* target, QEvent::Type type, const QPoint& at) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget* target, const QPoint& at) {
    mouse(target, QEvent::MouseButtonPress, at);
    mouse(target, QEvent::MouseButtonRelease, at);
}

void key(QWidget* target, int code, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

TEST(WidgetsCalendar, ShowsThePlanningAndStartsAtAPickedDay) {
    FlexCalendar view;
    FlexCalendarModel& cal = view.calendar();
    cal.setDisplay(true);
    cal.setRowCount(6);
    cal.setGroupHeading(3, QStringLiteral("Appartements"));
    cal.setRowLabel(4, QStringLiteral("Studio A"), 11);
    cal.setRowLabel(5, QStringLiteral("Villa des Pins"), 12);
    cal.setColonnesValue(20);
    cal.setDateValue(QDate(2024, 3, 20));
    cal.setInfo(5);
    CalendarBookings studio;
    studio.add(QDate(2024, 3, 18), QDate(2024, 3, 22), QStringLiteral("DUPONT Jean"));
    studio.add(QDate(2024, 3, 24), QDate(2024, 3, 25), QStringLiteral("MARTIN"));
    cal.setDateInfo(4, studio);
    CalendarBookings villa;
    villa.add(QDate(2024, 3, 28), QDate(2024, 4, 12), QString::fromUtf8("LEFÈVRE Anne"));
    cal.setDateInfo(5, villa);
    cal.setDisplay(false);

    view.resize(1100, 220);
    view.show();
    QApplication::processEvents();

    QAbstractItemModel* table = view.model();
    EXPECT_EQ(table->columnCount(), 20);
    EXPECT_EQ(table->headerData(4, Qt::Vertical).toString(), QStringLiteral("Studio A"));
    EXPECT_EQ(table->data(table->index(0, 0)).toString(), QStringLiteral("Mars 2024"));
    EXPECT_EQ(view.columnSpan(0, 0), 12);
    EXPECT_EQ(view.columnSpan(4, 0), 3);
    EXPECT_EQ(view.columnSpan(5, 8), 12);
    EXPECT_EQ(table->data(table->index(4, 1), Qt::ToolTipRole).toString(),
              QStringLiteral("Studio A du 18/03/2024 au 22/03/2024"));
    EXPECT_EQ(table->data(table->index(4, 1), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(192, 255, 192));
    EXPECT_EQ(table->data(table->index(1, 0), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 255, 128));
    EXPECT_EQ(view.currentIndex(), table->index(3, 0));
    view.grab().save(screenshotPath(QStringLiteral("flex_calendar.png")));

    // The month band takes no press; a day number does, on release.
    QWidget* cells = view.viewport();
    click(cells, view.visualRect(table->index(0, 5)).center());
    EXPECT_EQ(cal.dateValue(), QDate(2024, 3, 20));
    EXPECT_EQ(view.currentIndex(), table->index(3, 0));
    click(cells, view.visualRect(table->index(3, 5)).center());
    EXPECT_EQ(cal.dateValue(), QDate(2024, 3, 25));
    EXPECT_EQ(view.currentIndex(), table->index(3, 0));
    EXPECT_EQ(table->data(table->index(4, 0)).toString(), QStringLiteral("MARTIN"));

    // By keyboard: the next day.
    view.setFocus();
    key(&view, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(cal.dateValue(), QDate(2024, 3, 26));
    EXPECT_EQ(view.currentIndex(), table->index(3, 0));

    // A booking row changes nothing.
    const int draws = cal.drawCount();
    click(cells, view.visualRect(table->index(5, 3)).center());
    EXPECT_EQ(cal.drawCount(), draws);
}

// The picker being run modally.
CalendarPicker* openPicker() {
    if (auto* picker = qobject_cast<CalendarPicker*>(QApplication::activeModalWidget())) {
        return picker;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* picker = qobject_cast<CalendarPicker*>(widget);
        if (picker && picker->isVisible())
            return picker;
    }
    return nullptr;
}

QAbstractItemView* daysOf(CalendarPicker& picker) {
    return picker.calendar()->findChild<QAbstractItemView*>();
}

QPoint dayCell(CalendarPicker& picker, int day) {
    QAbstractItemView* view = daysOf(picker);
    QAbstractItemModel* model = view->model();
    for (int r = 1; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (index.data().toString() == QString::number(day)) {
                return view->visualRect(index).center();
            }
        }
    }
    ADD_FAILURE() << "no cell for day " << day;
    return {};
}

TEST(WidgetsCalendar, MonthPickerWritesTheMonth) {
    MonthPicker picker;
    QStringList written;
    QObject::connect(&picker, &CalendarPicker::valueWritten,
                     [&](const QVariant& value) { written.append(value.toString()); });
    picker.setItemValue(QStringLiteral("07/2031"));
    picker.show();
    QApplication::processEvents();
    EXPECT_EQ(picker.calendar()->selectedDate(), QDate(2031, 7, 1));
    EXPECT_EQ(picker.calendar()->locale().language(), QLocale::French);
    picker.grab().save(screenshotPath(QStringLiteral("month_picker.png")));

    // A click writes and keeps the picker open; any day of the month writes the same.
    click(daysOf(picker)->viewport(), dayCell(picker, 15));
    EXPECT_EQ(written, QStringList{QStringLiteral("07/2031")});
    EXPECT_TRUE(picker.isVisible());
    // Arrows only move.
    key(daysOf(picker), Qt::Key_Down);
    EXPECT_EQ(written.size(), 1);
    EXPECT_EQ(picker.calendar()->selectedDate(), QDate(2031, 7, 22));
    // A character closes with the month shown: Escape too.
    key(daysOf(picker), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(written.last(), QStringLiteral("07/2031"));
    EXPECT_FALSE(picker.isVisible());

    // An empty item opens on today; Enter writes today's month.
    MonthPicker fresh;
    fresh.setItemValue(QString());
    fresh.show();
    key(daysOf(fresh), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(fresh.writtenValue().toString(), QDate::currentDate().toString("MM/yyyy"));
    EXPECT_FALSE(fresh.isVisible());
}

TEST(WidgetsCalendar, PickersRunModallyAndReturnTheValue) {
    // The modal picker answers a double click (month) and a key (day).
    QTimer::singleShot(0, [] {
        CalendarPicker* picker = openPicker();
        ASSERT_NE(picker, nullptr);
        QWidget* cells = daysOf(*picker)->viewport();
        const QPoint at = dayCell(*picker, 9);
        mouse(cells, QEvent::MouseButtonPress, at);
        mouse(cells, QEvent::MouseButtonRelease, at);
        mouse(cells, QEvent::MouseButtonDblClick, at);
        mouse(cells, QEvent::MouseButtonRelease, at);
    });
    EXPECT_EQ(MonthPicker::pick(QStringLiteral("03/2024")).value_or(QString()),
              QStringLiteral("03/2024"));

    QTimer::singleShot(0, [] {
        CalendarPicker* picker = openPicker();
        ASSERT_NE(picker, nullptr);
        key(daysOf(*picker), Qt::Key_Right);
        key(daysOf(*picker), Qt::Key_A, QStringLiteral("a"));
    });
    EXPECT_EQ(DatePicker::pick(QStringLiteral("15/03/2024")).value_or(QDate()), QDate(2024, 3, 16));

    // A date the day picker cannot show leaves it on today.
    DatePicker picker;
    picker.setItemValue(QDate(2060, 1, 1));
    EXPECT_EQ(picker.calendar()->selectedDate(), QDate::currentDate());
}

// The window and the drop-down over it, as the user sees them.
QImage screenOf(QWidget* window, QWidget* dropDown) {
    const QRect host(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect drop(dropDown->mapToGlobal(QPoint(0, 0)), dropDown->size());
    const QRect all = host.united(drop);
    QImage image(all.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPixmap(host.topLeft() - all.topLeft(), window->grab());
    p.drawPixmap(drop.topLeft() - all.topLeft(), dropDown->grab());
    return image;
}

// A record panel with one date item, typed into as the user does.
class WidgetsSheetDate : public ::testing::Test {
protected:
    WidgetsSheetDate() {
        panel.add(ItemType::Text, QStringLiteral("ACTIVITE_nom"), QStringLiteral("Nom :"));
        date = panel.add(ItemType::TextDropDown, QStringLiteral("ACTIVITE_date_debut"),
                         QStringLiteral("Date début :"));
        date->setDropDown(DropDown::Date);
        view.resize(560, 240);
        view.move(200, 100);
        view.show();
        QApplication::processEvents();
    }
    void TearDown() override { setSheetDatesTypedOnly(false); }

    // Types the text into the item and presses Enter, then F4 as the arrow's key.
    void typeThenOpen(const QString& text) {
        view.setCurrentIndex(view.indexOf(date));
        QTest::keyClick(&view, text.at(0).toLatin1());
        ASSERT_NE(view.activeEditor(), nullptr);
        QTest::keyClicks(view.activeEditor(), text.mid(1));
        QTest::keyClick(view.activeEditor(), Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClick(&view, Qt::Key_F4);
        QApplication::processEvents();
    }

    Panel panel;
    PanelView view{&panel};
    PanelItem* date;
};

TEST_F(WidgetsSheetDate, PickerOpensUnderItsArrowFramedAndAClickedDayClosesIt) {
    typeThenOpen(QStringLiteral("150324"));
    EXPECT_EQ(date->text(), QStringLiteral("15/03/2024")) << "completed before the picker opens";
    auto* picker = qobject_cast<DatePicker*>(view.dropDownWindow());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 3, 15));

    const QRect arrow = view.dropDownRect(date);
    const QPoint arrowBottomRight = view.viewport()->mapToGlobal(arrow.bottomRight());
    // Where it was placed (a drop-down has no frame on a desktop; the test platform adds one).
    const QMargins frame = picker->windowHandle()->frameMargins();
    const QRect placed(picker->geometry().topLeft() - QPoint(frame.left(), frame.top()),
                       picker->size());
    EXPECT_EQ(placed.top(), arrowBottomRight.y() + 1);
    EXPECT_EQ(placed.right(), arrowBottomRight.x());
    auto* border = picker->findChild<QFrame*>(QStringLiteral("pickerBorder"));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->frameShape(), QFrame::Box);
    EXPECT_GE(border->frameWidth(), 1);
    EXPECT_TRUE(screenOf(view.window(), picker)
                    .save(screenshotPath(QStringLiteral("date_picker_open.png"))));

    QTest::mouseClick(daysOf(*picker)->viewport(), Qt::LeftButton, {}, dayCell(*picker, 20));
    QApplication::processEvents();
    EXPECT_EQ(date->text(), QStringLiteral("20/03/2024"));
    EXPECT_EQ(view.dropDownWindow(), nullptr);
    EXPECT_EQ(panel.editingItem(), nullptr);
}

TEST_F(WidgetsSheetDate, TypedDatesOnlyCompleteTheTextAndOpenNothing) {
    setSheetDatesTypedOnly(true);
    typeThenOpen(QStringLiteral("10524"));
    EXPECT_EQ(date->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(view.dropDownWindow(), nullptr);

    // A text that is no date is emptied, with or without the picker.
    setSheetDatesTypedOnly(false);
    typeThenOpen(QStringLiteral("99x99"));
    EXPECT_TRUE(date->text().isEmpty());
    ASSERT_NE(view.dropDownWindow(), nullptr);
    view.closeDropDown();
}

}  // namespace
