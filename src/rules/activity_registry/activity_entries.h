#pragma once

#include <QList>

#include "rules/activity_registry/activity_descriptor.h"

namespace qm::rules {

// The registry's table, built once by the registry; entries without a code are the modules that
// are no activity.
QList<ActivityDescriptor> buildActivityEntries();

// Sets the statistics lines of the activities that the statistics by commission list.
void addStatisticsLines(QList<ActivityDescriptor>& activities);

// Sets how the payment allocation lists the registrations of the activities that take part in it.
void addAllocationCandidates(QList<ActivityDescriptor>& activities);

}  // namespace qm::rules
