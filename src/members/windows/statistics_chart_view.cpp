#include "members/windows/statistics_chart_view.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace qm::members {

namespace {

using statistics::ChartType;

ChartType::Drawing drawingOf(int type) {
    for (const ChartType& t : statistics::chartTypes())
        if (t.type == type)
            return t.drawing;
    return ChartType::Bars;
}

qint64 largestValue(const statistics::ChartData& d) {
    qint64 m = 0;
    for (const statistics::ChartCategory& c : d.categories)
        for (qint64 v : c.values) m = std::max(m, v);
    return m;
}

// A line over the categories; steps draw each value flat over its category.
QLineSeries* lineSeries(const statistics::ChartData& d, int s, bool steps) {
    auto* line = new QLineSeries;
    line->setName(d.seriesLabels.value(s));
    for (int i = 0; i < d.categories.size(); ++i) {
        const double v = double(d.categories[i].values.value(s));
        if (steps) {
            line->append(i - 0.5, v);
            line->append(i + 0.5, v);
        } else {
            line->append(i, v);
        }
    }
    return line;
}

}  // namespace

StatisticsChartView::StatisticsChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MSChart1"));
    view_ = new QChartView(new QChart);
    view_->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

QChart* StatisticsChartView::chart() const {
    return view_->chart();
}

void StatisticsChartView::draw(const statistics::ChartData& data) {
    data_ = data;
    rebuild();
}

void StatisticsChartView::setChartType(int type) {
    type_ = type;
    if (data_.drawn)
        rebuild();
}

void StatisticsChartView::rebuild() {
    auto* chart = new QChart;
    chart->setTitle(data_.title);
    QFont font(QStringLiteral("Arial"));
    chart->setTitleFont(font);
    chart->legend()->setAlignment(Qt::AlignRight);
    QStringList labels;
    for (const statistics::ChartCategory& c : data_.categories) labels << c.label;
    const int seriesCount = data_.seriesLabels.size();
    const ChartType::Drawing drawing = drawingOf(type_);

    if (drawing == ChartType::Pie) {
        // A pie shows the first series, one slice per category.
        auto* pie = new QPieSeries;
        for (const statistics::ChartCategory& c : data_.categories)
            pie->append(c.label, double(c.values.value(0)))->setLabelVisible(true);
        pie->setName(data_.seriesLabels.value(0));
        chart->addSeries(pie);
    } else {
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        x->setTitleText(data_.horizontalTitle);
        auto* y = new QValueAxis;
        y->setTitleText(data_.verticalTitle);
        y->setLabelFormat(QStringLiteral("%.0f"));
        y->setRange(0, std::max<qint64>(1, largestValue(data_)) * 1.1);
        y->applyNiceNumbers();
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        auto attach = [&](QAbstractSeries* series) {
            chart->addSeries(series);
            series->attachAxis(y);
            if (drawing == ChartType::Bars || drawing == ChartType::BarsAndLine)
                series->attachAxis(x);
        };
        // Lines, areas, steps and points are placed on a value axis that lines up with the
        // categories.
        QValueAxis* xs = nullptr;
        if (drawing != ChartType::Bars && drawing != ChartType::BarsAndLine) {
            xs = new QValueAxis;
            xs->setRange(-0.5, data_.categories.size() - 0.5);
            xs->setVisible(false);
            chart->addAxis(xs, Qt::AlignBottom);
        }
        auto attachX = [&](QAbstractSeries* series) {
            attach(series);
            if (xs)
                series->attachAxis(xs);
        };
        switch (drawing) {
            case ChartType::Bars:
            case ChartType::BarsAndLine: {
                auto* bars = new QBarSeries;
                const int barSeries =
                    drawing == ChartType::BarsAndLine ? std::max(1, seriesCount - 1) : seriesCount;
                for (int s = 0; s < barSeries; ++s) {
                    auto* set = new QBarSet(data_.seriesLabels.value(s));
                    for (const statistics::ChartCategory& c : data_.categories)
                        *set << double(c.values.value(s));
                    bars->append(set);
                }
                attach(bars);
                if (drawing == ChartType::BarsAndLine) {
                    // The last series as a line over the bars (the only one as a line when it
                    // is alone, drawn on top of its bars).
                    auto* line = lineSeries(data_, seriesCount - 1, false);
                    attach(line);
                }
                break;
            }
            case ChartType::Lines:
            case ChartType::Steps:
                for (int s = 0; s < seriesCount; ++s)
                    attachX(lineSeries(data_, s, drawing == ChartType::Steps));
                break;
            case ChartType::Areas:
                for (int s = 0; s < seriesCount; ++s) {
                    auto* area = new QAreaSeries(lineSeries(data_, s, false));
                    area->setName(data_.seriesLabels.value(s));
                    area->setOpacity(0.6);
                    attachX(area);
                }
                break;
            case ChartType::Scatter:
                for (int s = 0; s < seriesCount; ++s) {
                    auto* points = new QScatterSeries;
                    points->setName(data_.seriesLabels.value(s));
                    for (int i = 0; i < data_.categories.size(); ++i)
                        points->append(i, double(data_.categories[i].values.value(s)));
                    attachX(points);
                }
                break;
            case ChartType::Pie:
                break;
        }
    }
    QChart* old = view_->chart();
    view_->setChart(chart);
    delete old;
    auto* footnote =
        new QGraphicsSimpleTextItem(QStringLiteral("Graphique réalisé par Quilmera"), chart);
    footnote->setFont(QFont(QStringLiteral("Arial"), 7));
    footnote->setPos(8, 4);
}

QImage StatisticsChartView::render(const QSize& size) const {
    // A chart of its own at the printed size, laid out before it is drawn.
    auto* copy = new StatisticsChartView;
    copy->view_->resize(size);
    copy->type_ = type_;
    copy->draw(data_);
    QChart* chart = copy->view_->chart();
    chart->resize(QSizeF(size));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    chart->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)),
                           QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    delete copy;
    return image;
}

}  // namespace qm::members
