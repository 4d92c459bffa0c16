#pragma once

#include "ConfigTable.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>

class ConfigCells;
class ConfigProgress;
class TerminalParams;

// A parameter's value as taken from its cells, converted and checked, ready
// to be kept in the object or sent.
struct FieldValue
{
    QByteArray text; // the object's value text (Windows-1251)
    float single = 0; // coordinates
    QList<bool> flags; // event flags, input states
    QStringList names; // input names
    bool send = true; // false: a Null serial number, which is never sent
};

// The conversions of one parameter between the terminal, its object and its
// grid cells, chosen by the table's conversion kind.
namespace ConfigValues {

// Reads the parameter from the terminal and shows it in its cells, one
// progress step per cell.
void read(TerminalParams &params, const ConfigField &field, ConfigCells &cells, ConfigProgress &progress);
// Shows the object's local value in the cells (and, for the inputs, their
// names as the cells' captions unless told not to).
enum class ShowCaptions { No, Yes };
void show(const TerminalParams &params, const ConfigField &field, ConfigCells &cells, ShowCaptions captions = ShowCaptions::Yes);
// Takes the cells as the parameter's value. Raises ParameterError naming the
// row, what it holds and what is allowed for a value that could not be sent.
// A Null address is sent as 0.0.0.0 but kept as an empty text.
enum class Use { Send, Keep };
FieldValue take(TerminalParams &params, const ConfigField &field, const ConfigCells &cells, Use use = Use::Send);
// True when the cells hold what show() puts there for the object's value:
// nobody changed them since it was read, written or shown.
bool showsObject(const TerminalParams &params, const ConfigField &field, const ConfigCells &cells);
// The value a write sends or a save keeps: the object's own while it holds
// what the terminal has and its cells still show that (so an unchanged value
// goes back with exactly the bytes read), else take() from the cells.
FieldValue current(TerminalParams &params, const ConfigField &field, const ConfigCells &cells, Use use = Use::Send);
// What the grid would hold for the text the settings file keeps for the
// parameter (millivolts become volts, a coordinate's text a number), so that
// take() checks a loaded value by the rules a typed one meets.
QVariant cellFromStored(const ConfigField &field, const QString &stored);
// Makes the value the object's local value, without traffic.
void keep(TerminalParams &params, const ConfigField &field, const FieldValue &value);
// Sends the value by the object's write rule, one progress step per cell.
void write(TerminalParams &params, const ConfigField &field, const FieldValue &value, ConfigProgress &progress);

} // namespace ConfigValues
