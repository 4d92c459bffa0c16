#include "FuelChart.h"

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace {
// Range of an empty chart, and the margin around a single value.
constexpr double EmptyMax = 100.0;
constexpr double SingleMargin = 1.0;
constexpr int Ticks = 11;

void fit(QValueAxis *axis, double lo, double hi)
{
    if (lo == hi) {
        lo -= SingleMargin;
        hi += SingleMargin;
    }
    axis->setRange(lo, hi);
    axis->setTickCount(Ticks);
    axis->applyNiceNumbers();
}
} // namespace

FuelChart::FuelChart(QWidget *parent)
    : QChartView(parent)
{
    // The view comes with a chart of its own; a replacement would leave it orphaned.
    QChart *chart = this->chart();
    chart->legend()->hide();
    chart->setTitle(QString());

    m_series = new QLineSeries(chart);
    m_series->setPen(QPen(Qt::red, 2));
    chart->addSeries(m_series);

    m_axisX = new QValueAxis(chart);
    m_axisX->setTitleText(QStringLiteral("Значения АЦП"));
    m_axisX->setLabelFormat(QStringLiteral("%d"));
    m_axisY = new QValueAxis(chart);
    m_axisY->setTitleText(QStringLiteral("Топливо (литры)"));
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);

    setRenderHint(QPainter::Antialiasing);
    fitAxes();
}

void FuelChart::clear()
{
    m_series->clear();
    fitAxes();
}

void FuelChart::addPoint(double adc, double litres)
{
    const QList<QPointF> shown = points();
    const auto at = std::upper_bound(shown.begin(), shown.end(), adc, [](double x, const QPointF &p) { return x < p.x(); });
    m_series->insert(static_cast<int>(at - shown.begin()), QPointF(adc, litres));
    fitAxes();
}

QList<QPointF> FuelChart::points() const
{
    return m_series->points();
}

void FuelChart::fitAxes()
{
    const QList<QPointF> shown = points();
    if (shown.isEmpty()) {
        fit(m_axisX, 0, EmptyMax);
        fit(m_axisY, 0, EmptyMax);
        return;
    }
    const auto [minY, maxY] = std::minmax_element(shown.begin(), shown.end(), [](auto a, auto b) { return a.y() < b.y(); });
    fit(m_axisX, shown.first().x(), shown.last().x());
    // Litres start at the bottom edge, so an empty tank sits on the axis.
    fit(m_axisY, std::min(0.0, minY->y()), maxY->y());
}
