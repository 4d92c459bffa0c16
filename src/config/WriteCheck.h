#pragma once

#include "ConfigDiff.h"
#include "ConfigResult.h"

#include <QJsonObject>
#include <QStringList>

class ConfigCells;
class ConfigProgress;
class TerminalParams;

// A terminal may acknowledge a value and go on holding the one it had: what
// a writing sent is read back and compared value by value as the terminal
// keeps it (the same bytes), by the window and by the console alike.
namespace WriteCheck {

// The named parameters as the configuration's JSON has them.
QJsonObject valuesOf(TerminalParams &params, const ConfigCells &cells, const QStringList &names);

// The values of sent the reading back holds otherwise (or lacks), member by
// member, in the page's order: held is what was read back, profile what was sent.
QList<ConfigDifference> notKept(const QJsonObject &sent, const QJsonObject &readBack);

// Reads back what the writing took (written.sent) with those parameters' own
// read requests, in the reading's order, stopping at the first silence or at
// the user's stop, and tells in written.check how that went; returns the
// values not kept. A value kept shows as read. One not kept keeps in its
// cells what was sent and is a change again, while its object learns what
// the terminal holds, so the next writing sends it again.
QList<ConfigDifference> run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress, ConfigResult &written);

} // namespace WriteCheck
