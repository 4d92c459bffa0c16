#pragma once

#include "ConfigResult.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class ConfigCells;
class ConfigProgress;
class TerminalParams;

// Sends the grid's values to the terminal in a fixed order. Values the
// terminal already has (read and unchanged) are skipped; the event flags and
// the input states are always sent. Every value is converted and checked
// before the first request: one that fails ends the run with a message naming
// its row, and nothing is sent, since a half-written configuration is worse
// than none.
class ConfigWriter
{
public:
    // only: the catalogue names of the parameters to write; unset: all of them.
    // approve: asked once every value passed its check, before the first
    // request; false ends the run as Cancelled with nothing sent.
    static ConfigResult run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress,
        const std::optional<QSet<QString>> &only = std::nullopt, const std::function<bool()> &approve = {});
};
