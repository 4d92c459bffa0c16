#include "FuelChart.h"

#include <QChart>
#include <QFontMetrics>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace {
// Range of an empty chart, and the margin around a single value.
constexpr double EmptyMax = 100.0;
constexpr double SingleMargin = 1.0;
constexpr int MaxTicks = 11;
constexpr int MinTicks = 2;
// Room per label: labels closer than this are cut to "…" by the chart.
constexpr double LineHeightsPerTickY = 2.0;
constexpr int LabelWidthX = 60;

void fit(QValueAxis *axis, double lo, double hi, int ticks)
{
    if (lo == hi) {
        lo -= SingleMargin;
        hi += SingleMargin;
    }
    axis->setRange(lo, hi);
    axis->setTickCount(ticks);
    axis->applyNiceNumbers();
    // Nice numbers may ask for more ticks than there is room for.
    if (axis->tickCount() > ticks)
        axis->setTickCount(ticks);
}
} // namespace

FuelChart::FuelChart(QWidget *parent)
    : QChartView(parent)
    , m_ticksX(MaxTicks)
    , m_ticksY(MaxTicks)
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
    connect(chart, &QChart::plotAreaChanged, this, &FuelChart::fitTicks);
    fitAxes();
}

void FuelChart::fitTicks(const QRectF &plotArea)
{
    const double lineHeight = QFontMetrics(m_axisY->labelsFont()).height();
    const int y = qBound(MinTicks, int(plotArea.height() / (LineHeightsPerTickY * lineHeight)) + 1, MaxTicks);
    const int x = qBound(MinTicks, int(plotArea.width() / LabelWidthX) + 1, MaxTicks);
    if (x == m_ticksX && y == m_ticksY)
        return;
    m_ticksX = x;
    m_ticksY = y;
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
        fit(m_axisX, 0, EmptyMax, m_ticksX);
        fit(m_axisY, 0, EmptyMax, m_ticksY);
        return;
    }
    const auto [minY, maxY] = std::minmax_element(shown.begin(), shown.end(), [](auto a, auto b) { return a.y() < b.y(); });
    fit(m_axisX, shown.first().x(), shown.last().x(), m_ticksX);
    // Litres start at the bottom edge, so an empty tank sits on the axis.
    fit(m_axisY, std::min(0.0, minY->y()), maxY->y(), m_ticksY);
}
