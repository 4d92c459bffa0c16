#include "ConfigWriter.h"

#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "ConfigValues.h"
#include "ParameterError.h"

ConfigResult ConfigWriter::run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress)
{
    cells.commitEdits();
    progress.start();
    ConfigResult result;
    try {
        for (const ConfigField &field : ConfigTable::writeOrder())
            ConfigValues::write(params, field, ConfigValues::take(params, field, cells), progress);
    } catch (const ConfigStopped &) {
        result.outcome = ConfigResult::Stopped;
    } catch (const ParameterError &e) {
        // The bar keeps its place: it shows how far the writing got.
        return { ConfigResult::Failed, e.text() };
    }
    progress.finish();
    return result;
}
