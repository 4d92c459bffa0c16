#include "ConfigReader.h"

#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "ConfigValues.h"

ConfigResult ConfigReader::run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress)
{
    cells.commitEdits();
    progress.start();
    ConfigResult result;
    try {
        for (const ConfigField &field : ConfigTable::readOrder())
            ConfigValues::read(params, field, cells, progress);
    } catch (const ConfigStopped &) {
        result.outcome = ConfigResult::Stopped;
    }
    progress.finish();
    return result;
}
