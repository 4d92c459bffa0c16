#include "ConfigValues.h"

#include "CellNumbers.h"
#include "CellValue.h"
#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "IdentityText.h"
#include "ParameterError.h"
#include "TerminalParams.h"
#include "Win1251.h"

#include <QRegularExpression>

#include <cmath>

namespace ConfigValues {

namespace {
QString text(const WireParameter &param)
{
    return Win1251::decode(param.value());
}

// The value the cells show for the object's present value.
QVariant shown(const TerminalParams &p, const ConfigField &f)
{
    switch (f.conversion) {
    case Conversion::Text:
    case Conversion::IpAddress:
    case Conversion::Interval:
        return text(p.get<WireParameter>(f.name));
    case Conversion::Ccid:
        return decodeCcid(text(p.get<WireParameter>(f.name)));
    case Conversion::SerialNumber:
        return convertSerialNumber(SerialDirection::FromTerminal, text(p.get<WireParameter>(f.name)));
    case Conversion::AdcFactor:
        return CellNumbers::roundTo3(p.get<FloatParameter>(f.name).floatValue());
    case Conversion::Port:
        return QString::number(p.get<WireParameter>(f.name).word());
    case Conversion::Word:
        return qint64(p.get<WireParameter>(f.name).word());
    case Conversion::DWord:
        return qint64(p.get<DWordParameter>(f.name).dword());
    case Conversion::Coordinate:
        return CellNumbers::cutTo3(p.get<FloatParameter>(f.name).floatValue());
    case Conversion::Volts:
        return CellNumbers::millivoltsToVolts(p.get<WireParameter>(f.name).word());
    case Conversion::None:
    case Conversion::EventFlags:
    case Conversion::Inputs:
        break;
    }
    return {};
}

bool flag(const TerminalParams &p, const ConfigField &f, int i)
{
    if (f.conversion == Conversion::Inputs)
        return p.get<DigitalInputsParameter>(f.name).state(i);
    const EventFlagsParameter &e = p.get<EventFlagsParameter>(f.name);
    return i == 0 ? e.sms() : i == 1 ? e.gprs() : e.smsOwner();
}

void setFlag(EventFlagsParameter &e, int i, bool on)
{
    if (i == 0)
        e.setSms(on);
    else if (i == 1)
        e.setGprs(on);
    else
        e.setSmsOwner(on);
}

// The states of a parameter of several cells, and the inputs' names, which
// live in the cells' captions.
template <class State> void takeStates(FieldValue &v, const ConfigField &f, const ConfigCells &cells, State state)
{
    for (int i = 0; i < f.cellCount; ++i) {
        if (f.conversion == Conversion::Inputs)
            v.names << cells.caption(f.cellAt(i));
        v.flags << state(i);
    }
}

bool hasFlags(const ConfigField &f)
{
    return f.conversion == Conversion::EventFlags || f.conversion == Conversion::Inputs;
}

// The grid's limits hold for what is sent; the settings file keeps what the
// grid held, so that a save never fails on a value the user has not touched.
qint64 whole(const ConfigField &f, const ConfigCells &cells, Use use, qint64 typeMax)
{
    if (use == Use::Keep)
        return CellValue::integer(cells, f.cell, 0, typeMax);
    return CellValue::integer(cells, f.cell, qint64(f.editor->minimum), qint64(f.editor->maximum));
}

double within(const ConfigField &f, const ConfigCells &cells, Use use)
{
    const double x = CellValue::number(cells, f.cell);
    if (use == Use::Send && (x < f.editor->minimum || x > f.editor->maximum))
        throw ParameterError(QStringLiteral("«%1»: значение «%2» вне диапазона от %3 до %4")
                                 .arg(cells.caption(f.cell), CellValue::text(cells, f.cell))
                                 .arg(f.editor->minimum)
                                 .arg(f.editor->maximum));
    return x;
}

// A masked cell holds what was typed, complete or not; only a complete text
// (or nothing at all) may be sent.
void checkMask(const ConfigField &f, const ConfigCells &cells, const QString &pattern, const QString &form)
{
    const QString typed = CellValue::text(cells, f.cell);
    const QRegularExpression mask(QRegularExpression::anchoredPattern(pattern));
    if (!typed.isEmpty() && !mask.match(typed).hasMatch())
        throw ParameterError(QStringLiteral("«%1»: «%2» не заполнено, ожидается %3").arg(cells.caption(f.cell), typed, form));
}

// Checks that the object could encode the value, with the row in front of any
// complaint. Only for sending: the settings file keeps what the terminal gave,
// a NUL in its version text included.
void checkEncodes(TerminalParams &p, const ConfigField &f, const ConfigCells &cells, const QByteArray &value, Use use)
{
    if (use == Use::Send)
        CellValue::guarded(cells, f.cell, [&] { p.get<WireParameter>(f.name).requestFor(value); });
}
} // namespace

void read(TerminalParams &p, const ConfigField &f, ConfigCells &cells, ConfigProgress &progress)
{
    // The number kinds read twice (the second answer counts), as the terminal expects.
    switch (f.conversion) {
    case Conversion::AdcFactor:
    case Conversion::Coordinate:
        p.get<FloatParameter>(f.name).readFloat();
        break;
    case Conversion::Port:
    case Conversion::Word:
    case Conversion::Volts:
        p.get<WireParameter>(f.name).readWord();
        break;
    case Conversion::DWord:
        p.get<DWordParameter>(f.name).readDWord();
        break;
    case Conversion::EventFlags:
        p.get<EventFlagsParameter>(f.name).readFromTerminal();
        break;
    case Conversion::Inputs:
        p.get<DigitalInputsParameter>(f.name).readFromTerminal();
        break;
    default:
        p.get<WireParameter>(f.name).readFromTerminal();
        break;
    }
    // Every cell shows the answer before a step may stop the run, so that a
    // parameter is never left half shown.
    show(p, f, cells, ShowCaptions::No);
    const int steps = hasFlags(f) ? f.cellCount : f.ownStep ? 1 : 0;
    for (int i = 0; i < steps; ++i)
        progress.step();
}

void show(const TerminalParams &p, const ConfigField &f, ConfigCells &cells, ShowCaptions captions)
{
    if (f.conversion == Conversion::Inputs && captions == ShowCaptions::Yes)
        for (int i = 0; i < f.cellCount; ++i)
            cells.setCaption(f.cellAt(i), p.get<DigitalInputsParameter>(f.name).name(i));
    if (hasFlags(f)) {
        for (int i = 0; i < f.cellCount; ++i)
            cells.setValue(f.cellAt(i), flag(p, f, i));
        return;
    }
    cells.setValue(f.cell, shown(p, f));
}

FieldValue take(TerminalParams &p, const ConfigField &f, const ConfigCells &cells, Use use)
{
    FieldValue v;
    switch (f.conversion) {
    case Conversion::Interval:
        if (use == Use::Send)
            // All four parts; the days may have more digits than the editor
            // takes, as the terminal reports them (up to 255 fit the wire).
            checkMask(f, cells, QStringLiteral("[0-9]+/[0-9]+/[0-9]+/[0-9]+"), QStringLiteral("ДД/ЧЧ/ММ/СС"));
        [[fallthrough]];
    case Conversion::Text:
        v.text = CellValue::bytes(cells, f.cell);
        checkEncodes(p, f, cells, v.text, use);
        break;
    case Conversion::IpAddress:
        v.text = CellValue::bytes(cells, f.cell, use == Use::Send ? QStringLiteral("0.0.0.0") : QString());
        checkEncodes(p, f, cells, v.text, use);
        break;
    case Conversion::SerialNumber:
        v.send = cells.value(f.cell).isValid();
        if (v.send) {
            checkMask(f, cells, f.editor->mask, QStringLiteral("«A 12 123456»"));
            const QString number = convertSerialNumber(SerialDirection::ToTerminal, CellValue::text(cells, f.cell));
            CellValue::guarded(cells, f.cell, [&] { v.text = Win1251::encode(number); });
            checkEncodes(p, f, cells, v.text, use);
        }
        break;
    case Conversion::Port:
    case Conversion::Word:
        v.text = QByteArray::number(whole(f, cells, use, 0xFFFF));
        break;
    case Conversion::DWord:
        v.text = QByteArray::number(whole(f, cells, use, 0xFFFFFFFFu));
        break;
    case Conversion::Volts:
        within(f, cells, use);
        v.text = QByteArray::number(CellValue::millivolts(cells, f.cell));
        break;
    case Conversion::Coordinate:
        within(f, cells, use);
        v.single = CellValue::single(cells, f.cell);
        break;
    case Conversion::Inputs:
    case Conversion::EventFlags:
        takeStates(v, f, cells, [&](int i) { return CellValue::boolean(cells, f.cellAt(i)); });
        break;
    case Conversion::None:
    case Conversion::Ccid:
    case Conversion::AdcFactor:
        break; // identity values are only shown
    }
    return v;
}

bool showsObject(const TerminalParams &p, const ConfigField &f, const ConfigCells &cells)
{
    if (!hasFlags(f))
        return cells.value(f.cell) == shown(p, f);
    for (int i = 0; i < f.cellCount; ++i)
        if (cells.value(f.cellAt(i)) != QVariant(flag(p, f, i)))
            return false;
    return true;
}

FieldValue current(TerminalParams &p, const ConfigField &f, const ConfigCells &cells, Use use)
{
    const Parameter &param = p.find(f.name);
    if (!param.isSynced() || !showsObject(p, f, cells))
        return take(p, f, cells, use);
    // The cells show what the terminal holds: the object has it exactly,
    // where the cells may have rounded it (a coordinate to three decimals).
    FieldValue v;
    switch (f.conversion) {
    case Conversion::Coordinate:
        v.single = p.get<FloatParameter>(f.name).floatValue();
        break;
    case Conversion::Inputs:
    case Conversion::EventFlags:
        takeStates(v, f, cells, [&](int i) { return flag(p, f, i); });
        break;
    case Conversion::None:
    case Conversion::Ccid:
    case Conversion::AdcFactor:
        break;
    default:
        v.text = param.value();
        break;
    }
    return v;
}

QVariant cellFromStored(const ConfigField &f, const QString &stored)
{
    bool ok = false;
    const double x = stored.trimmed().toDouble(&ok);
    switch (f.conversion) {
    case Conversion::IpAddress:
        // An empty address is how a Null cell is kept.
        if (stored.isEmpty())
            return {};
        break;
    case Conversion::Volts:
        if (ok)
            return x / 1000;
        break;
    case Conversion::Coordinate:
        if (ok && std::isfinite(x))
            return x;
        break;
    default:
        break;
    }
    // Texts, and whole numbers as the grid's text cells hold them; a text no
    // number can be read from is refused as typed.
    return stored;
}

void keep(TerminalParams &p, const ConfigField &f, const FieldValue &v)
{
    switch (f.conversion) {
    case Conversion::Coordinate:
        p.get<FloatParameter>(f.name).setFloatValue(v.single);
        break;
    case Conversion::EventFlags:
        for (int i = 0; i < v.flags.size(); ++i)
            setFlag(p.get<EventFlagsParameter>(f.name), i, v.flags.at(i));
        break;
    case Conversion::Inputs: {
        DigitalInputsParameter &inputs = p.get<DigitalInputsParameter>(f.name);
        for (int i = 0; i < v.names.size(); ++i)
            inputs.setName(i, v.names.at(i));
        for (int i = 0; i < v.flags.size(); ++i)
            inputs.setState(i, v.flags.at(i));
        break;
    }
    case Conversion::None:
    case Conversion::Ccid:
    case Conversion::AdcFactor:
        break;
    default:
        if (v.send)
            p.get<WireParameter>(f.name).setValue(v.text);
        break;
    }
}

void write(TerminalParams &p, const ConfigField &f, const FieldValue &v, ConfigProgress &progress)
{
    switch (f.conversion) {
    case Conversion::Coordinate:
        p.get<FloatParameter>(f.name).writeFloat(v.single);
        break;
    case Conversion::EventFlags:
    case Conversion::Inputs:
        // Always sent, as one byte. The request goes before any step may stop
        // the run: a stop never leaves a parameter taken and not sent.
        keep(p, f, v);
        if (f.conversion == Conversion::EventFlags)
            p.get<EventFlagsParameter>(f.name).writeToTerminal();
        else
            p.get<DigitalInputsParameter>(f.name).writeToTerminal();
        for (int i = 0; i < v.flags.size(); ++i)
            progress.step();
        return;
    case Conversion::None:
    case Conversion::Ccid:
    case Conversion::AdcFactor:
        return;
    default:
        if (v.send)
            p.get<WireParameter>(f.name).writeToTerminal(v.text);
        break;
    }
    progress.step();
}

} // namespace ConfigValues
