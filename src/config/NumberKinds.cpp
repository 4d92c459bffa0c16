/*
 * Number kinds for whole numbers of 16 and 32 bits, the port, volts kept as millivolts, and 32-bit
 * floats for coordinates and the ADC factor. Each kind moves one parameter between its page cell,
 * its object in TerminalParams and the JSON. take turns cells into a FieldValue, and shown gives
 * what a cell displays. toJson and sameJson give the file's form and compare it, and beyondEditor
 * names a held value the editor cannot show. Typed values must meet the limits of the declaration
 * or the editor; other values need only fit the wire type's range.
 */
#include "CellNumbers.h"
#include "CellValue.h"
#include "ConfigCells.h"
#include "ParameterError.h"
#include "TerminalParams.h"
#include "ValueKind.h"
#include "ValueKinds.h"

#include <cmath>

namespace {

QString shortest(double x)
{
    // This gives the fewest 'g' digits that read back as the same double, so 6.0 gives "6".
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

QString beyond(const ConfigField &f, double x)
{
    // The result is empty when the declaration has no limits (minimum not below maximum) or when x
    // lies inside them. For example, VoltageMin's 6 to 50 gives a note for 5.5.
    if (!f.decl->limited() || (x >= f.decl->minimum && x <= f.decl->maximum))
        return {};
    // The cell cannot show it (a spin box clamps): the note names it.
    return QStringLiteral("%1 вне пределов редактора (от %2 до %3)")
        .arg(shortest(x), shortest(f.decl->minimum), shortest(f.decl->maximum));
}

double decimal(const QJsonValue &v)
{
    return v.toDouble();
}

// A whole number of 16 or 32 bits. What the user typed meets the editor's
// limits; anything else only the wire type's.
class WholeKind : public ValueKind
{
public:
    explicit WholeKind(qint64 typeMax)
        : m_typeMax(typeMax)
    {
    }
    FieldValue take(TerminalParams &, const ConfigField &f, const ConfigCells &cells, Use use) const override
    {
        // Only typed input of a limited declaration gets the declaration's bounds. Speed typed on
        // the page takes 0 to 300, but Speed from a file takes 0 to 0xFFFF. An unlimited
        // declaration always takes the wire range.
        const bool typed = use == Use::Typed && f.decl->limited();
        FieldValue v;
        v.text = QByteArray::number(
            CellValue::integer(cells, f.cell, typed ? qint64(f.decl->minimum) : 0, typed ? qint64(f.decl->maximum) : m_typeMax));
        return v;
    }
    QString beyondEditor(const TerminalParams &p, const ConfigField &f) const override
    {
        return p.param(f.id()).hasValue() ? beyond(f, number(p, f)) : QString();
    }
    Json json() const override { return Json::Integer; }

protected:
    // Returns the object's word; DWordKind reads the dword instead. shown and beyondEditor both
    // get their number here.
    virtual qint64 number(const TerminalParams &p, const ConfigField &f) const { return p.as<WireParameter>(f.id()).word(); }
    QVariant shown(const TerminalParams &p, const ConfigField &f) const override { return number(p, f); }

private:
    // The wire type's upper bound, 0xFFFF or 0xFFFFFFFF; a qint64 holds both.
    qint64 m_typeMax;
};

class WordKind : public WholeKind
{
public:
    WordKind()
        : WholeKind(0xFFFF)
    {
    }
    void read(TerminalParams &p, const ConfigField &f) const override { p.as<WireParameter>(f.id()).readWord(); }
};

// The server's port: a word typed into a text cell.
class PortKind : public WordKind
{
protected:
    // The port's cell takes text, so the number is shown as a string.
    QVariant shown(const TerminalParams &p, const ConfigField &f) const override { return QString::number(number(p, f)); }
};

class DWordKind : public WholeKind
{
public:
    DWordKind()
        : WholeKind(0xFFFFFFFFu)
    {
    }
    void read(TerminalParams &p, const ConfigField &f) const override { p.as<DWordParameter>(f.id()).readDWord(); }

protected:
    qint64 number(const TerminalParams &p, const ConfigField &f) const override { return p.as<DWordParameter>(f.id()).dword(); }
};

// A decimal number in a cell; what the user typed lies within the editor's limits.
double within(const ConfigField &f, const ConfigCells &cells, Use use)
{
    const double x = CellValue::number(cells, f.cell);
    // Only typed values are checked, and against the editor's limits rather than the
    // declaration's; other values pass unchecked.
    if (use == Use::Typed && (x < f.editor->minimum || x > f.editor->maximum))
        throw ParameterError(QStringLiteral("«%1»: значение «%2» вне диапазона от %3 до %4")
                                 .arg(cells.caption(f.cell), CellValue::text(cells, f.cell))
                                 .arg(f.editor->minimum)
                                 .arg(f.editor->maximum));
    return x;
}

std::optional<double> storedNumber(const QString &stored)
{
    bool ok = false;
    const double x = stored.trimmed().toDouble(&ok);
    // Text that is not a number, or that is infinite or NaN, gives nullopt, and the callers then
    // show the stored text unchanged.
    return ok && std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

// Millivolts on the wire, volts in the cell.
class VoltsKind : public WordKind
{
public:
    FieldValue take(TerminalParams &, const ConfigField &f, const ConfigCells &cells, Use use) const override
    {
        // Called only for its check; the value sent comes from CellValue::millivolts.
        within(f, cells, use);
        FieldValue v;
        v.text = QByteArray::number(CellValue::millivolts(cells, f.cell));
        return v;
    }
    QVariant cellFromStored(const QString &stored) const override
    {
        const std::optional<double> mv = storedNumber(stored);
        // The settings file keeps millivolts, so "13800" shows as 13.8 volts.
        return mv ? QVariant(*mv / 1000) : QVariant(stored);
    }
    QString beyondEditor(const TerminalParams &p, const ConfigField &f) const override
    {
        // The held millivolts are turned into volts before they meet the declaration's limits,
        // which are in volts.
        return p.param(f.id()).hasValue() ? beyond(f, CellNumbers::millivoltsToVolts(quint16(number(p, f)))) : QString();
    }
    Json json() const override { return Json::Volts; }
    QJsonValue toJson(const TerminalParams &p, const ConfigField &f, const ConfigCells &cells, bool edited) const override
    {
        // An edited cell gives what the user typed; otherwise the object's value is used as it is
        // shown.
        const double volts = edited ? cells.value(f.cell).toDouble() : shown(p, f).toDouble();
        // The nearest double to the shown text, so the file says 13.8 and not 13.800000000000001.
        return QString::number(volts, 'f', 3).toDouble();
    }
    bool sameJson(const QJsonValue &a, const QJsonValue &b) const override
    {
        if (!a.isDouble() || !b.isDouble())
            return a == b;
        // Two volt values count as equal when they give the same millivolts. Values that are not
        // both numbers compare as plain JSON.
        return CellNumbers::voltsToMillivolts(decimal(a)) == CellNumbers::voltsToMillivolts(decimal(b));
    }

protected:
    QVariant shown(const TerminalParams &p, const ConfigField &f) const override
    {
        return CellNumbers::millivoltsToVolts(quint16(number(p, f)));
    }
};

// A 32-bit float. The JSON holds the shortest decimal that gives the float
// back, so a file read and written again sends the same bytes.
class FloatKind : public ValueKind
{
public:
    void read(TerminalParams &p, const ConfigField &f) const override { p.as<FloatParameter>(f.id()).readFloat(); }
    Json json() const override { return Json::Decimal; }
    QJsonValue toJson(const TerminalParams &p, const ConfigField &f, const ConfigCells &cells, bool edited) const override
    {
        // An edited cell is narrowed to float first, so it is written as the terminal would hold
        // it.
        const float x = edited ? static_cast<float>(cells.value(f.cell).toDouble()) : value(p, f);
        return FloatParameter::shortestText(x).toDouble();
    }
    bool sameJson(const QJsonValue &a, const QJsonValue &b) const override
    {
        if (!a.isDouble() || !b.isDouble())
            return a == b;
        // The terminal keeps a 32-bit float: a file's 55.7522 is its 55.7522f.
        return float(decimal(a)) == float(decimal(b));
    }

protected:
    static float value(const TerminalParams &p, const ConfigField &f) { return p.as<FloatParameter>(f.id()).floatValue(); }
};

// The ADC factor: shown with three decimals, only read on this page.
class AdcFactorKind : public FloatKind
{
public:
    // The value is marked not to be sent, whatever the cells hold.
    FieldValue take(TerminalParams &, const ConfigField &, const ConfigCells &, Use) const override
    {
        FieldValue v;
        v.send = false;
        return v;
    }

protected:
    QVariant shown(const TerminalParams &p, const ConfigField &f) const override { return CellNumbers::roundTo3(value(p, f)); }
};

// Latitude and longitude, shown cut to three decimals; the object keeps the
// float exactly, so an unchanged coordinate goes back as it was read.
class CoordinateKind : public FloatKind
{
public:
    FieldValue take(TerminalParams &, const ConfigField &f, const ConfigCells &cells, Use use) const override
    {
        within(f, cells, use);
        FieldValue v;
        // After the typed-value check, the cell gives the float that is sent.
        v.single = CellValue::single(cells, f.cell);
        return v;
    }
    FieldValue held(const TerminalParams &p, const ConfigField &f) const override
    {
        FieldValue v;
        // Returns the object's float itself, untouched by the cut the cell shows.
        v.single = value(p, f);
        return v;
    }
    void keep(TerminalParams &p, const ConfigField &f, const FieldValue &v) const override
    {
        p.as<FloatParameter>(f.id()).setFloatValue(v.single);
    }
    void write(TerminalParams &p, const ConfigField &f, const FieldValue &v) const override
    {
        p.as<FloatParameter>(f.id()).writeFloat(v.single);
    }
    std::optional<QByteArray> wireBytes(TerminalParams &, const ConfigField &, const FieldValue &v) const override
    {
        return FloatParameter::payload(v.single);
    }
    QVariant cellFromStored(const QString &stored) const override
    {
        // Stored coordinates are degrees as written; text that is not a number is shown as stored.
        const std::optional<double> x = storedNumber(stored);
        return x ? QVariant(*x) : QVariant(stored);
    }
    QString beyondEditor(const TerminalParams &p, const ConfigField &f) const override
    {
        // The exact float meets the declaration's limits of ±90 or ±180 degrees.
        return p.param(f.id()).hasValue() ? beyond(f, value(p, f)) : QString();
    }

protected:
    QVariant shown(const TerminalParams &p, const ConfigField &f) const override { return CellNumbers::cutTo3(value(p, f)); }
};

} // namespace

namespace ValueKinds {
const ValueKind &port()
{
    // Built on the first call, under C++'s thread-safe static initialization, and the same object
    // on every later call.
    static const PortKind kind;
    return kind;
}
const ValueKind &word()
{
    static const WordKind kind;
    return kind;
}
const ValueKind &dword()
{
    static const DWordKind kind;
    return kind;
}
const ValueKind &volts()
{
    static const VoltsKind kind;
    return kind;
}
const ValueKind &coordinate()
{
    static const CoordinateKind kind;
    return kind;
}
const ValueKind &adcFactor()
{
    static const AdcFactorKind kind;
    return kind;
}
} // namespace ValueKinds
