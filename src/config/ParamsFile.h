#pragma once

#include "ConfigResult.h"

#include <QStringList>

class ConfigCells;
class TerminalParams;

// The one stored configuration: the section "Params" of the settings file,
// and the copying between the parameter objects and the grid's cells. None of
// this talks to the terminal.
class ParamsFile
{
public:
    // Reads the file anew into every object with a store key (every object
    // forgets that it was read from the terminal), checks each stored value
    // by the rules a typed one meets and shows those that pass. Values that
    // fail leave their cells as they were and are all named in the result's
    // error (Failed), after the rest were loaded.
    static ConfigResult load(TerminalParams &params, ConfigCells &cells);
    // Takes the cells into the objects, then writes all of them to the file.
    // A cell that cannot be taken stops before the file is touched.
    static ConfigResult save(TerminalParams &params, ConfigCells &cells);

    static void copyToCells(const TerminalParams &params, ConfigCells &cells);
    // The values the objects took from the settings file as they were
    // created, checked as "load" checks them: a damaged one is dropped (no
    // value, never sent). Returns a line for each (key, text, why).
    static QStringList dropDamaged(TerminalParams &params);
    // Raises ParameterError for a cell that cannot become its parameter's value.
    static void copyFromCells(TerminalParams &params, ConfigCells &cells);
};
