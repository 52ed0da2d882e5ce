#include "rules/public_holidays.h"

#include "core/public_holidays.h"

namespace qm::rules {

// The computation lives in core so that the data layer can seed a new database with it.
QDate easterSunday(int year) {
    return core::easterSunday(year);
}

QList<QDate> frenchPublicHolidays(int year) {
    return core::frenchPublicHolidays(year);
}

int workingDaysBetween(const QDate& from, const QDate& to, const HolidayTest& isHoliday) {
    if (!from.isValid() || !to.isValid()) {
        return 0;
    }
    int count = 0;
    QDate day = from;
    do {
        if (day.dayOfWeek() <= 5 && !(isHoliday && isHoliday(day))) {
            ++count;
        }
        day = day.addDays(1);
    } while (day <= to);
    return count;
}

int workingDaysBetween(const QDate& from, const QDate& to, const QSet<QDate>& holidays) {
    return workingDaysBetween(from, to,
                              [&holidays](const QDate& d) { return holidays.contains(d); });
}

}  // namespace qm::rules
