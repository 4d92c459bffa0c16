#include "GridSpinBox.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

GridSpinBox::GridSpinBox(double minimum, double maximum, int decimals, QWidget *parent)
    : QDoubleSpinBox(parent)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    setDecimals(decimals);
    setRange(minimum, maximum);
    setKeyboardTracking(false);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setFrame(false);
    setLocale(QLocale::c());
}

void GridSpinBox::showValue(double value)
{
    // Widening the range lets the spin box hold a value its limits forbid;
    // QDoubleSpinBox would otherwise clamp what the terminal reported.
    setRange(std::min(m_minimum, value), std::max(m_maximum, value));
    m_empty = false;
    setValue(value);
    m_typed.reset();
}

void GridSpinBox::showEmpty()
{
    setRange(m_minimum, m_maximum);
    m_empty = true;
    setValue(m_minimum);
    // The value is unchanged when it already was the minimum: the text is not redrawn.
    lineEdit()->clear();
    m_typed.reset();
}

double GridSpinBox::enteredValue() const
{
    return m_typed ? *m_typed : std::clamp(value(), m_minimum, m_maximum);
}

QString GridSpinBox::limitsText() const
{
    return QStringLiteral("от %1 до %2").arg(numberText(m_minimum), numberText(m_maximum));
}

double GridSpinBox::valueFromText(const QString &text) const
{
    // The base class would hold the number to the range before anyone saw it.
    bool ok = false;
    const double typed = locale().toDouble(text, &ok);
    if (!ok)
        return value();
    m_empty = false;
    m_typed = typed;
    return typed;
}

QValidator::State GridSpinBox::validate(QString &input, int &) const
{
    // Any number of the editor's form may be typed, beyond the limits too:
    // swallowing a digit would change the value without a word.
    const QString sign = m_minimum < 0 ? QStringLiteral("-?") : QString();
    const QString fraction = decimals() > 0 ? QStringLiteral("(\\.\\d{0,%1})?").arg(decimals()) : QString();
    static const int MaxDigits = 15;
    const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("%1\\d{0,%2}%3").arg(sign).arg(MaxDigits).arg(fraction)));
    if (!form.match(input).hasMatch())
        return QValidator::Invalid;
    bool ok = false;
    locale().toDouble(input, &ok);
    return ok ? QValidator::Acceptable : QValidator::Intermediate;
}

void GridSpinBox::stepBy(int steps)
{
    m_typed.reset();
    m_empty = false;
    QDoubleSpinBox::stepBy(steps);
}

QString GridSpinBox::textFromValue(double value) const
{
    return m_empty ? QString() : numberText(value);
}

QString GridSpinBox::numberText(double value) const
{
    QString text = QString::number(value, 'f', decimals());
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
