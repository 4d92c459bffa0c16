/*
 * An immediate-execution calculator. m_entry holds the number typed or shown, m_accumulator the
 * running result and m_pending the operator waiting for its right-hand operand. m_fresh means the
 * next digit starts a new entry. m_failed sticks after a division by zero until clear() or
 * start(). Operators apply left to right without precedence: 2 + 3 * 4 = gives 20.
 */
#include "Calculator.h"

#include <cmath>

void Calculator::start(double value)
{
    clear();
    // Fifteen significant digits keep a double's value.
    m_entry = QString::number(value, 'g', 15);
}

void Calculator::digit(int d)
{
    if (m_failed)
        return;
    // A lone "0" is replaced, so typing 5 gives "5" rather than "05".
    if (m_fresh || m_entry == QLatin1String("0"))
        m_entry.clear();
    m_entry += QChar(u'0' + d);
    m_fresh = false;
}

void Calculator::point()
{
    if (m_failed)
        return;
    // A point on a fresh entry starts "0.".
    if (m_fresh)
        m_entry = QStringLiteral("0");
    if (!m_entry.contains(u'.'))
        m_entry += u'.';
    m_fresh = false;
}

void Calculator::apply()
{
    const double entry = m_entry.toDouble();
    if (m_pending.isNull()) {
        m_accumulator = entry;
    } else if (m_pending == u'/' && entry == 0) {
        m_failed = true;
        return;
    } else {
        switch (m_pending.unicode()) {
        case u'+':
            m_accumulator += entry;
            break;
        case u'-':
            m_accumulator -= entry;
            break;
        case u'*':
            m_accumulator *= entry;
            break;
        // Any operator other than +, - or * divides.
        default:
            m_accumulator /= entry;
            break;
        }
    }
    m_entry = QString::number(m_accumulator, 'g', 15);
}

void Calculator::op(QChar o)
{
    if (m_failed)
        return;
    // Pressing operators in a row only changes the pending one.
    if (!m_fresh || m_pending.isNull())
        apply();
    m_pending = o;
    m_fresh = true;
}

void Calculator::equals()
{
    if (m_failed)
        return;
    apply();
    // With the pending operator cleared, the next operator starts from the result shown.
    m_pending = QChar();
    m_fresh = true;
}

void Calculator::backspace()
{
    // A result or a freshly started entry cannot be shortened.
    if (m_failed || m_fresh)
        return;
    m_entry.chop(1);
    // Chopping "-5" leaves "-", which becomes "0".
    if (m_entry.isEmpty() || m_entry == QLatin1String("-"))
        m_entry = QStringLiteral("0");
}

void Calculator::clear()
{
    m_entry = QStringLiteral("0");
    m_accumulator = 0;
    m_pending = QChar();
    m_fresh = true;
    m_failed = false;
}

QString Calculator::display() const
{
    return m_failed ? QStringLiteral("Ошибка") : m_entry;
}

double Calculator::value() const
{
    // NaN stands for a failed calculation.
    return m_failed ? std::nan("") : m_entry.toDouble();
}
