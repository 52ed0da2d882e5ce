#pragma once

#include <QDate>
#include <QDialog>
#include <QVariant>
#include <optional>

#include "ui/model/calendar/picker_values.h"

class QCalendarWidget;

namespace qm::ui {

// A month calendar in French, framed by a border, that writes the picked day into the item it
// edits: a click writes (and closes the day picker; the month picker stays open for another
// month), a double click writes and closes, and any key that gives a character (Enter and Escape
// too) writes the day shown and closes; arrows only move.
class CalendarPicker : public QDialog {
    Q_OBJECT

public:
    // The calendar shows the value's date when it is one it can show, else the day it shows.
    void setItemValue(const QVariant& value);
    QCalendarWidget* calendar() const { return calendar_; }
    // What was last written; invalid when nothing was.
    QVariant writtenValue() const { return written_; }

signals:
    // The item takes this value.
    void valueWritten(const QVariant& value);

protected:
    CalendarPicker(const PickerRange& range, bool closesOnClick, QWidget* parent);
    // The value written for a day.
    virtual QVariant valueOf(const QDate& day) const = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keys that reach the window itself (Escape with the focus on the month bar) write too.
    void keyPressEvent(QKeyEvent* event) override;

    // Shows the picker modally over the parent; the value written, none when it was closed
    // otherwise.
    static std::optional<QVariant> run(CalendarPicker& picker, const QVariant& current);

private:
    void write(const QDate& day, bool close);

    PickerRange range_;
    bool closesOnClick_;
    QCalendarWidget* calendar_;
    QVariant written_;
};

// The day picker: writes the day as a date, 1900 to 2050; a click on a day closes it.
class DatePicker : public CalendarPicker {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);
    static std::optional<QDate> pick(const QVariant& current, QWidget* parent = nullptr);

protected:
    QVariant valueOf(const QDate& day) const override { return day; }
};

// The month picker: writes the month of the day as "MM/yyyy", 2000 to 9999.
class MonthPicker : public CalendarPicker {
    Q_OBJECT

public:
    explicit MonthPicker(QWidget* parent = nullptr);
    static std::optional<QString> pick(const QVariant& current, QWidget* parent = nullptr);

protected:
    QVariant valueOf(const QDate& day) const override { return monthText(day); }
};

}  // namespace qm::ui
