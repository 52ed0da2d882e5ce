#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"

namespace qm::ui {
class GroupedList;
}

namespace qm::members::statistics {

// The chart types of the list, in its order; `type` is the number the window keeps, `drawing`
// the form Qt Charts draws (the 3D types draw their 2D form).
struct ChartType {
    QString caption;
    int type = 1;
    enum Drawing { Bars, Lines, Areas, Steps, BarsAndLine, Pie, Scatter } drawing = Bars;
};
const QList<ChartType>& chartTypes();

struct ChartCategory {
    QString name;                // "Sans" when the group's value is empty
    QString label;               // the name and its share of the participation
    qint64 shareHundredths = 0;  // 3334 for 33,34 %
    QList<qint64> values;        // whole numbers, one per series
};

struct ChartData {
    bool drawn = false;  // false without any first-level group
    QList<ChartCategory> categories;
    QStringList seriesLabels;
    QString title;
    QString horizontalTitle;
    QString verticalTitle;
};

enum class ChartMode { Participants, Costs, CostsWithReal };

// The chart of the list's first-level groups: headcounts or costs per group, each group's
// share of the participation (rounded participations, two decimals, the rounding difference
// given to the first largest group; 0 % for all when the participation is 0). Every figure is
// summed from the list's rows, whichever columns are shown.
ChartData buildChartData(const ui::GroupedList& list, ChartMode mode, const QString& fromText,
                         const QString& toText);

// "33,34%".
QString shareText(qint64 hundredths);

}  // namespace qm::members::statistics
