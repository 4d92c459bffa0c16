/*
 * Provides two value kinds for parameters shown as a row of check cells. StatesKind holds the
 * shared part: it fills cells from the subclass's state(i), takes and reports one flag per cell
 * and counts one step per cell. EventFlagsKind maps three flags onto the event-flags parameter's
 * setters and packs them into one byte through byteFor. InputsKind adds each input's name, taken
 * from and shown as the cell captions, and packs the flags as bits, input i in bit i. ValueKinds
 * hands out one static instance of each kind.
 */
#include "CellValue.h"
#include "ConfigCells.h"
#include "TerminalParams.h"
#include "ValueKind.h"
#include "ValueKinds.h"

namespace {

// A parameter of several check cells, one byte on the wire, always sent:
// the terminal keeps no "unchanged" state for it.
class StatesKind : public ValueKind
{
public:
    void show(const TerminalParams &p, const ConfigField &f, ConfigCells &cells, ShowCaptions) const override
    {
        for (int i = 0; i < f.cellCount; ++i)
            cells.setValue(f.cellAt(i), state(p, f, i));
    }
    FieldValue take(TerminalParams &, const ConfigField &f, const ConfigCells &cells, Use) const override
    {
        // Each cell's boolean goes into flags in cell order, and the parameters are not touched.
        FieldValue v;
        for (int i = 0; i < f.cellCount; ++i)
            v.flags << CellValue::boolean(cells, f.cellAt(i));
        return v;
    }
    FieldValue held(const TerminalParams &p, const ConfigField &f) const override
    {
        FieldValue v;
        for (int i = 0; i < f.cellCount; ++i)
            v.flags << state(p, f, i);
        return v;
    }
    // These kinds have nothing to check after the value has travelled.
    void checkTravels(TerminalParams &, const ConfigField &, const ConfigCells &, const FieldValue &) const override { }
    // One step per cell, e.g. three for a field of three cells.
    int steps(const ConfigField &f) const override { return f.cellCount; }
    Json json() const override { return Json::Members; }

protected:
    // The held state of cell i, from 0 to cellCount - 1.
    virtual bool state(const TerminalParams &p, const ConfigField &f, int i) const = 0;
};

class EventFlagsKind : public StatesKind
{
public:
    void read(TerminalParams &p, const ConfigField &f) const override { p.as<EventFlagsParameter>(f.id()).readFromTerminal(); }
    void keep(TerminalParams &p, const ConfigField &f, const FieldValue &v) const override
    {
        EventFlagsParameter &e = p.as<EventFlagsParameter>(f.id());
        // Flag 0 goes to setSms, flag 1 to setGprs and flag 2 to setSmsOwner. Flags past the third
        // are ignored, and a missing flag leaves its setting as it was.
        const std::array<void (EventFlagsParameter::*)(bool), 3> setters
            = { &EventFlagsParameter::setSms, &EventFlagsParameter::setGprs, &EventFlagsParameter::setSmsOwner };
        for (qsizetype i = 0; i < v.flags.size() && i < qsizetype(setters.size()); ++i)
            (e.*setters[size_t(i)])(v.flags.at(i));
    }
    void write(TerminalParams &p, const ConfigField &f, const FieldValue &v) const override
    {
        // keep runs first, so the parameter holds the new flags when it is written.
        keep(p, f, v);
        p.as<EventFlagsParameter>(f.id()).writeToTerminal();
    }
    std::optional<QByteArray> wireBytes(TerminalParams &, const ConfigField &, const FieldValue &v) const override
    {
        // A missing flag counts as off, so the flags [true, false] give byteFor(true, false,
        // false).
        const auto on = [&v](int i) { return i < v.flags.size() && v.flags.at(i); };
        return QByteArray(1, char(EventFlagsParameter::byteFor(on(0), on(1), on(2))));
    }

protected:
    bool state(const TerminalParams &p, const ConfigField &f, int i) const override
    {
        const EventFlagsParameter &e = p.as<EventFlagsParameter>(f.id());
        // Any index above 1 gives smsOwner.
        return i == 0 ? e.sms() : i == 1 ? e.gprs() : e.smsOwner();
    }
};

// The four digital inputs; their names live in the cells' captions and in
// the settings file, never in the terminal.
class InputsKind : public StatesKind
{
public:
    void read(TerminalParams &p, const ConfigField &f) const override { p.as<DigitalInputsParameter>(f.id()).readFromTerminal(); }
    void show(const TerminalParams &p, const ConfigField &f, ConfigCells &cells, ShowCaptions captions) const override
    {
        // Captions are set only when asked for, from the names the parameter holds.
        if (captions == ShowCaptions::Yes)
            for (int i = 0; i < f.cellCount; ++i)
                cells.setCaption(f.cellAt(i), p.as<DigitalInputsParameter>(f.id()).name(i));
        // An input never read nor loaded is neither closed nor open.
        if (!p.param(f.id()).hasValue()) {
            for (int i = 0; i < f.cellCount; ++i)
                cells.setValue(f.cellAt(i), QVariant());
            return;
        }
        StatesKind::show(p, f, cells, captions);
    }
    FieldValue take(TerminalParams &p, const ConfigField &f, const ConfigCells &cells, Use use) const override
    {
        FieldValue v = StatesKind::take(p, f, cells, use);
        // The names come from the captions in cell order, next to the flags.
        for (int i = 0; i < f.cellCount; ++i)
            v.names << cells.caption(f.cellAt(i));
        return v;
    }
    FieldValue held(const TerminalParams &p, const ConfigField &f) const override
    {
        FieldValue v = StatesKind::held(p, f);
        for (int i = 0; i < f.cellCount; ++i)
            v.names << p.as<DigitalInputsParameter>(f.id()).name(i);
        return v;
    }
    void keep(TerminalParams &p, const ConfigField &f, const FieldValue &v) const override
    {
        DigitalInputsParameter &inputs = p.as<DigitalInputsParameter>(f.id());
        // Names and flags are applied separately, each for as many entries as the value holds, so
        // a value with names but no flags leaves the states unchanged.
        for (int i = 0; i < v.names.size(); ++i)
            inputs.setName(i, v.names.at(i));
        for (int i = 0; i < v.flags.size(); ++i)
            inputs.setState(i, v.flags.at(i));
    }
    void write(TerminalParams &p, const ConfigField &f, const FieldValue &v) const override
    {
        keep(p, f, v);
        p.as<DigitalInputsParameter>(f.id()).writeToTerminal();
    }
    std::optional<QByteArray> wireBytes(TerminalParams &, const ConfigField &, const FieldValue &v) const override
    {
        // Flag i becomes bit i: the flags [true, false, true, true] give binary 1101, which is 13.
        quint8 byte = 0;
        for (int i = 0; i < v.flags.size(); ++i)
            byte |= v.flags.at(i) ? quint8(1 << i) : 0;
        return QByteArray(1, char(byte));
    }

protected:
    bool state(const TerminalParams &p, const ConfigField &f, int i) const override
    {
        return p.as<DigitalInputsParameter>(f.id()).state(i);
    }
};

} // namespace

namespace ValueKinds {
const ValueKind &eventFlags()
{
    // Each kind is made on first use and shared by every caller.
    static const EventFlagsKind kind;
    return kind;
}
const ValueKind &inputs()
{
    static const InputsKind kind;
    return kind;
}
} // namespace ValueKinds
