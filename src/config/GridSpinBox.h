#pragma once

#include <QDoubleSpinBox>

#include <optional>

// The grid's number editor: whole numbers up to 2^32 - 1 and floats alike,
// decimals shown without trailing zeros ("#.###": 12 -> "12", 12.5 -> "12.5").
// A value set from outside the editor's limits (a 0 read from a silent
// terminal) is shown as it is. A number typed beyond the limits is kept as
// typed (the cell shows it refused); stepping stays within them.
class GridSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    GridSpinBox(double minimum, double maximum, int decimals, QWidget *parent = nullptr);

    void showValue(double value);
    // No value yet: the box shows nothing rather than a number nobody gave.
    void showEmpty();
    // What the user entered: a typed number as typed, a step within the limits.
    double enteredValue() const;
    // The number last typed, until the cell took it; nothing after a step.
    std::optional<double> typed() const { return m_typed; }
    bool withinLimits(double value) const { return value >= m_minimum && value <= m_maximum; }
    // "от 0 до 300".
    QString limitsText() const;

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void stepBy(int steps) override;

    // A number as the editor writes it, whatever the box shows now.
    QString numberText(double value) const;

private:
    double m_minimum;
    double m_maximum;
    // The number last typed, before the spin box held it to its range.
    mutable std::optional<double> m_typed;
    // Showing no value, until one is set, typed or stepped to.
    mutable bool m_empty = false;
};
