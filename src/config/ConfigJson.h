#pragma once

#include "ConfigTable.h"
#include "OrderedJson.h"

#include <QStringList>

class ConfigCells;
class TerminalParams;

// The configuration as the tool's JSON (what the console's read prints, the
// window's profiles and backups hold): one key per parameter name, values
// as the configuration page shows them (texts, numbers, volts, event flags,
// input states and names), except the floats: the coordinates and the ADC
// factor are the shortest decimals that give back the terminal's float, so a
// file read and written again sends the same bytes.
namespace ConfigJson {

// The configuration after a reading, as JSON in the order of the page: the
// floats from their objects, everything else from the cells.
OrderedJson fromConfig(TerminalParams &params, const ConfigCells &cells);

// The keys in the order of the file: the single values as the page lists
// them, then the event objects and the inputs in the order they are written.
const QList<ConfigField> &keyOrder();

// The members of an event object ("sms", "gprs", "sms_owner") and of DSensor
// ("DS1".."DS4" for the states, "DS1Name".."DS4Name" for the names).
const QStringList &eventFlags();
QString inputKey(int i);
QString inputNameKey(int i);
// A key whose value is an object of members, one cell per member.
bool hasMembers(const ConfigField &field);

} // namespace ConfigJson
