#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace qm::ui {

// A colour of the calendar: the view's own, the system's button face, or 0xRRGGBB.
struct CalendarColour {
    enum class Kind { None, ButtonFace, Rgb };
    Kind kind = Kind::None;
    quint32 rgb = 0;

    static CalendarColour fromRgb(int r, int g, int b) {
        return {Kind::Rgb, (quint32(r) << 16) | (quint32(g) << 8) | quint32(b)};
    }
    static CalendarColour buttonFace() { return {Kind::ButtonFace, 0}; }
    bool operator==(const CalendarColour&) const = default;
};

struct CalendarCell {
    QString text;
    QVariant data;  // row 3: the day; a booking's cells: the booking's start
    CalendarColour background;
    bool bold = false;
};

// Cells of one row drawn as one: a month of the month band, or the band of a long booking.
struct CalendarSpan {
    int row = 0;
    int column = 0;
    int columns = 1;
    bool operator==(const CalendarSpan&) const = default;
};

// One row's bookings: texts "start<TAB>end<TAB>label" (dates dd/MM/yyyy) keyed by their start
// day, so that a row holds at most one booking per start day.
class CalendarBookings {
public:
    // False when the start is no date or another booking of the row starts that day.
    bool add(const QString& booking);
    bool add(const QDate& start, const QDate& end, const QString& label);
    // The booking text that starts that day; empty when none.
    QString value(const QDate& start) const { return items_.value(start); }
    bool contains(const QDate& start) const { return items_.contains(start); }
    int count() const { return int(items_.size()); }
    const QMap<QDate, QString>& items() const { return items_; }

private:
    QMap<QDate, QString> items_;
};

// The calendar grid without its drawing: one column per day from `DateValue` over `ColonnesValue`
// days, four header rows (month, week number, day name, day of month) and below them the host's
// rows (a label in column 0, the host's key in column 1) with their bookings drawn as bands of
// two alternating greens.
//
// The host loads it as the planning does: Display on, rows prepared, the period, `Info` and each
// row's bookings set, Display off, which draws once. A booking that began before the first day is
// drawn from the first day on; one that runs past the last day is cut there. Weeks are numbered
// as ISO 8601 does (weeks from Monday, week 1 holding the first Thursday), as French calendars
// show them; the month band tells a month from the same month of another year.
class FlexCalendarModel : public QObject {
    Q_OBJECT

public:
    static constexpr int kHeaderRows = 4;
    static constexpr int kFirstDayColumn = 2;
    static constexpr int kDayNumberRow = 3;

    explicit FlexCalendarModel(QObject* parent = nullptr);

    // The host's rows. The row count includes the header rows (never fewer than 4).
    int rowCount() const { return int(cells_.size()); }
    void setRowCount(int rows);
    void setRowLabel(int row, const QString& label, const QVariant& key = {});
    QString rowLabel(int row) const;
    QVariant rowKey(int row) const;
    // A heading row of a group of rows (the type of the properties below it).
    void setGroupHeading(int row, const QString& caption);
    bool isGroupHeading(int row) const;

    bool display() const { return display_; }
    // On while the host loads; back off draws.
    void setDisplay(bool on);
    QDate dateValue() const { return dateValue_; }
    void setDateValue(const QDate& first);
    int colonnesValue() const { return colonnes_; }
    // Number of days shown; 0 draws nothing.
    void setColonnesValue(int days);
    int info() const { return info_; }
    // Highest row that may get bookings; a new value forgets every row's bookings.
    void setInfo(int lastRow);
    // A row's bookings, null when it has none; std::out_of_range outside 0 to info().
    const CalendarBookings* dateInfo(int index) const;
    void setDateInfo(int index, const CalendarBookings& bookings);

    // The drawn grid, for the view and for printing.
    int columnCount() const { return columns_; }
    const CalendarCell& cell(int row, int column) const;
    const QList<CalendarSpan>& spans() const { return spans_; }
    int currentRow() const { return currentRow_; }
    int currentColumn() const { return currentColumn_; }
    QDate lastDay() const;
    int drawCount() const { return drawCount_; }

    // The user's actions. A press in the three top rows outside the label column is refused.
    bool mousePress(int row, int column);
    void mouseRelease();
    // A day number made current (by keyboard, or by the mouse once released) starts the calendar
    // at that day.
    void setCurrentCell(int row, int column);
    // Over a booking: "<row label> du <start> au <end>"; empty elsewhere.
    QString toolTip(int row, int column) const;

signals:
    // After a drawing, or a change of the host's rows outside a load.
    void changed();

private:
    void redraw();
    void drawBookings(int row, const CalendarBookings& bookings, const QDate& last);
    void hostChanged();
    void applyCurrentCell();
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }

    std::vector<std::vector<CalendarCell>> cells_;
    std::vector<bool> headings_;
    std::vector<std::optional<CalendarBookings>> bookings_;
    QList<CalendarSpan> spans_;
    int columns_ = kFirstDayColumn;
    bool display_ = false;
    QDate dateValue_;
    int colonnes_ = 0;
    int info_ = 0;
    int currentRow_ = 0;
    int currentColumn_ = 0;
    bool buttonDown_ = false;
    int drawCount_ = 0;
};

}  // namespace qm::ui
