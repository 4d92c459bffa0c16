#pragma once

#include <QChartView>

class QLineSeries;
class QValueAxis;

// The chart of the fuel table: litres over ADC values, one red line whose
// points are kept in ascending ADC order.
class FuelChart : public QChartView
{
    Q_OBJECT
public:
    explicit FuelChart(QWidget *parent = nullptr);

    void clear();
    // Inserts the point where its X keeps the series ascending.
    void addPoint(double adc, double litres);
    QList<QPointF> points() const;

private:
    void fitAxes();
    // As many ticks as the plot has room for labels that can be read.
    void fitTicks(const QRectF &plotArea);

    int m_ticksX;
    int m_ticksY;
    QLineSeries *m_series = nullptr;
    QValueAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
};
