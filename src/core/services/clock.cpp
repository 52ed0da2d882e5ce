#include "core/services/clock.h"

namespace qm::core {

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

QDate SystemClock::today() const {
    return QDate::currentDate();
}

}  // namespace qm::core
