#pragma once

#include "ConfigResult.h"

class ConfigCells;
class ConfigProgress;
class TerminalParams;
struct ConfigField;

// Reads the whole configuration and the identity values from the terminal:
// 44 read requests in a fixed order, each value set into its cell as soon as
// it arrives. Sends nothing but read requests.
class ConfigReader
{
public:
    static ConfigResult run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress);

    // How one parameter's turn of a run ended. A stop asked for while its
    // requests ran takes effect after its answer, which counts.
    enum class Turn { Answered, AnsweredThenStop, Unanswered };
    // Asks the terminal for one parameter and steps the progress; shows the
    // answer in `cells` when given, before a step may stop the run, so that
    // a parameter is never left half shown.
    static Turn readOne(TerminalParams &params, const ConfigField &field, ConfigProgress &progress, ConfigCells *cells);
};
