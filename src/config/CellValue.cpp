/*
 * Converts a configuration cell's QVariant into the typed value a parameter needs. When the value
 * does not fit, it raises ParameterError whose text starts with the cell's caption. integer and
 * number are the bases: word and dword narrow integer with fixed bounds, and single and millivolts
 * build on number. bytes builds on text through guarded, so encoding errors also carry the
 * caption. A Bool value is refused by every numeric reader.
 */
#include "CellValue.h"

#include "CellNumbers.h"
#include "ConfigCells.h"
#include "ParameterError.h"
#include "Win1251.h"

#include <cmath>

namespace CellValue {

namespace {
[[noreturn]] void fail(const ConfigCells &cells, const CellRef &cell, const QString &why)
{
    throw ParameterError(QStringLiteral("«%1»: %2").arg(cells.caption(cell), why));
}

// An invalid variant is shown as a placeholder, so the error text never quotes an empty value.
QString shown(const QVariant &v)
{
    return v.isValid() ? v.toString() : QStringLiteral("(пусто)");
}
} // namespace

QString text(const ConfigCells &cells, const CellRef &cell, const QString &nullText)
{
    const QVariant v = cells.value(cell);
    // Both an invalid and a null variant give nullText.
    if (!v.isValid() || v.isNull())
        return nullText;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits print 0.1 as "0.1" rather than its full binary expansion.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QByteArray bytes(const ConfigCells &cells, const CellRef &cell, const QString &nullText)
{
    QByteArray b;
    // guarded puts the caption in front of any ParameterError that encoding raises.
    guarded(cells, cell, [&] { b = Win1251::encode(text(cells, cell, nullText)); });
    return b;
}

qint64 integer(const ConfigCells &cells, const CellRef &cell, qint64 minimum, qint64 maximum)
{
    const QVariant v = cells.value(cell);
    bool ok = false;
    qint64 n = 0;
    // A double is taken only when it is whole and inside the bounds, so the cast cannot overflow.
    // For example, 3.0 with 0..65535 gives 3, while 3.5 fails.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        ok = d == std::floor(d) && d >= minimum && d <= maximum;
        n = ok ? static_cast<qint64>(d) : 0;
    } else if (v.isValid() && v.typeId() != QMetaType::Bool) {
        // Text is trimmed and then parsed, so " 42 " gives 42. Invalid and Bool values leave ok
        // false.
        n = v.toString().trimmed().toLongLong(&ok);
    }
    // The bounds are checked again for the text path, where parsing alone does not limit the
    // range.
    if (!ok || n < minimum || n > maximum)
        fail(cells, cell, QStringLiteral("значение «%1» не целое число от %2 до %3").arg(shown(v)).arg(minimum).arg(maximum));
    return n;
}

double number(const ConfigCells &cells, const CellRef &cell)
{
    const QVariant v = cells.value(cell);
    // Double, LongLong and Int are taken directly; any other valid non-Bool type is parsed as
    // text.
    bool ok = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
    double d = ok ? v.toDouble() : 0;
    if (!ok && v.isValid() && v.typeId() != QMetaType::Bool)
        d = v.toString().trimmed().toDouble(&ok);
    // NaN and infinity are refused whichever path produced them.
    if (!ok || !std::isfinite(d))
        fail(cells, cell, QStringLiteral("значение «%1» не число").arg(shown(v)));
    return d;
}

quint16 word(const ConfigCells &cells, const CellRef &cell)
{
    return static_cast<quint16>(integer(cells, cell, 0, 0xFFFF));
}

quint32 dword(const ConfigCells &cells, const CellRef &cell)
{
    return static_cast<quint32>(integer(cells, cell, 0, 0xFFFFFFFFu));
}

float single(const ConfigCells &cells, const CellRef &cell)
{
    const double d = number(cells, cell);
    const float x = static_cast<float>(d);
    // A finite double can still overflow a float: 1e39 becomes infinity as a float and is refused
    // here.
    if (!std::isfinite(x))
        fail(cells, cell, QStringLiteral("число %1 вне диапазона 32-битного числа с плавающей точкой").arg(d));
    return x;
}

quint16 millivolts(const ConfigCells &cells, const CellRef &cell)
{
    const qint64 mv = CellNumbers::voltsToMillivolts(number(cells, cell));
    // Millivolts must fit 16 bits, so 70 V, which is 70000 mV, fails, as does any negative
    // voltage.
    if (mv < 0 || mv > 0xFFFF)
        fail(cells, cell, QStringLiteral("напряжение %1 мВ вне диапазона 0..65535 мВ").arg(mv));
    return static_cast<quint16>(mv);
}

bool boolean(const ConfigCells &cells, const CellRef &cell)
{
    const QVariant v = cells.value(cell);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    // An invalid cell reads as false. Text other than true or false in any letter case, such as
    // "1", fails.
    if (!v.isValid() || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    fail(cells, cell, QStringLiteral("значение «%1» не флажок").arg(t));
}

void guarded(const ConfigCells &cells, const CellRef &cell, const std::function<void()> &fn)
{
    // Only ParameterError is caught and rethrown with the caption; other exceptions pass through
    // unchanged.
    try {
        fn();
    } catch (const ParameterError &e) {
        fail(cells, cell, e.text());
    }
}

} // namespace CellValue
