#pragma once

#include <QImage>
#include <QWidget>

#include "members/statistics/statistics_chart.h"

class QChartView;
class QChart;

namespace qm::members {

// The statistics chart drawn by Qt Charts: the categories' values in the form of the chart type
// chosen (the 3D types draw their 2D form), the title, the axis titles, the series labels and
// the footnote.
class StatisticsChartView : public QWidget {
    Q_OBJECT

public:
    explicit StatisticsChartView(QWidget* parent = nullptr);

    // Draws the data in the form of the type (ChartType::type); keeps both for a redraw.
    void draw(const statistics::ChartData& data);
    void setChartType(int type);
    int chartType() const { return type_; }
    const statistics::ChartData& data() const { return data_; }
    // The chart drawn offscreen at that size, for the preview.
    QImage render(const QSize& size) const;
    QChart* chart() const;

private:
    void rebuild();

    QChartView* view_ = nullptr;
    statistics::ChartData data_;
    int type_ = 1;
};

}  // namespace qm::members
