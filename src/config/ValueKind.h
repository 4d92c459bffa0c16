#pragma once

#include "ConfigTable.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>

class ConfigCells;
class TerminalParams;

// A parameter's value as taken from its cells or its object, converted and
// checked, ready to be kept in the object or sent.
struct FieldValue
{
    QByteArray text; // the object's value text (Windows-1251)
    float single = 0; // coordinates
    QList<bool> flags; // event flags, input states
    QStringList names; // input names
    bool send = true; // false: a Null serial number, which is never sent
};

// Which rules a value taken from cells must meet.
enum class Use {
    Typed, // what the user typed: the editor's limits and pattern, and the wire
    Travel, // what a file or a profile gave: only what the wire can carry
    Keep, // what the settings file keeps of the grid: only a value of the right kind
};
enum class ShowCaptions { No, Yes };

// What one value type does with its parameter: reading, showing in the
// grid's cells, taking from them, keeping, writing, and its form in JSON.
// One object per ValueType.
class ValueKind
{
public:
    virtual ~ValueKind() = default;

    static const ValueKind &of(ValueType type);
    static const ValueKind &of(const ConfigField &field) { return of(field.type()); }

    // Asks the terminal (numbers twice, the second answer counting).
    virtual void read(TerminalParams &params, const ConfigField &field) const;
    // Shows the object's value in the cells; an object without one shows Null.
    virtual void show(const TerminalParams &params, const ConfigField &field, ConfigCells &cells, ShowCaptions captions) const;
    // Takes the cells as the parameter's value. Raises ParameterError naming
    // the row, what it holds and what is allowed.
    virtual FieldValue take(TerminalParams &params, const ConfigField &field, const ConfigCells &cells, Use use) const = 0;
    // The object's own value, exactly as it holds it.
    virtual FieldValue held(const TerminalParams &params, const ConfigField &field) const;
    // Raises ParameterError, the row's caption in front, for a value the
    // wire cannot carry (a text with a NUL the terminal once gave).
    virtual void checkTravels(
        TerminalParams &params, const ConfigField &field, const ConfigCells &cells, const FieldValue &value) const;
    // The bytes the value travels as; nothing for a value never written.
    virtual std::optional<QByteArray> wireBytes(TerminalParams &params, const ConfigField &field, const FieldValue &value) const;
    // Makes the value the object's, without traffic.
    virtual void keep(TerminalParams &params, const ConfigField &field, const FieldValue &value) const;
    // Sends the value by the object's write rule.
    virtual void write(TerminalParams &params, const ConfigField &field, const FieldValue &value) const;
    // Progress steps a reading or writing of the parameter makes.
    virtual int steps(const ConfigField &field) const { return field.ownStep ? 1 : 0; }

    // What the grid holds for the text the settings file keeps (millivolts
    // become volts, a coordinate's text a number).
    virtual QVariant cellFromStored(const QString &stored) const { return stored; }
    // A value the terminal, a file or a profile gave that the user could not
    // type (beyond the editor's limits or pattern): why, or empty.
    virtual QString beyondEditor(const TerminalParams &params, const ConfigField &field) const;

    // The value in the JSON of a configuration: a text, a whole number, a
    // decimal standing for a 32-bit float, volts, or an object of members.
    enum class Json { Text, Integer, Decimal, Volts, Members };
    virtual Json json() const { return Json::Text; }
    // A single value as the JSON holds it: from the cells when the user
    // edited them, else from the object, exactly.
    virtual QJsonValue toJson(
        const TerminalParams &params, const ConfigField &field, const ConfigCells &cells, bool edited) const;
    // Whether two JSON values give the terminal the same bytes.
    virtual bool sameJson(const QJsonValue &a, const QJsonValue &b) const;

protected:
    // The single cell's value for the object's value.
    virtual QVariant shown(const TerminalParams &params, const ConfigField &field) const;
};
