#pragma once

#include <QDate>

namespace qm::data {
class Connection;
}

namespace qm::members::statistics {

struct ActivitiesPeriod {
    QDate from, to;  // invalid when neither the settings nor an accounting year give one
};

// The period the statistics and the history open on: the activities' dates of the settings,
// each falling back on the accounting year the management side posts to (its first day; its
// last day plus its overlap months).
ActivitiesPeriod activitiesPeriod(data::Connection& conn);

}  // namespace qm::members::statistics
