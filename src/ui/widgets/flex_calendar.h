#pragma once

#include <QTableView>

#include "ui/model/calendar/flex_calendar_model.h"

namespace qm::ui {

class CalendarTableModel;

// The calendar grid on screen: the day columns of its model with the header rows on top, the
// row labels in the fixed column on the left, booking bands merged across their days and each
// booking's tooltip. A press on a day number starts the calendar at that day; the three rows
// above it take no press. The host prints or exports the drawn grid from the model.
class FlexCalendar : public QTableView {
    Q_OBJECT

public:
    explicit FlexCalendar(QWidget* parent = nullptr);
    ~FlexCalendar() override;

    FlexCalendarModel& calendar() { return calendar_; }
    const FlexCalendarModel& calendar() const { return calendar_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void refresh();

    FlexCalendarModel calendar_;
    CalendarTableModel* table_;
    bool syncing_ = false;
    bool refreshPending_ = false;
};

}  // namespace qm::ui
