#include "ConfigReader.h"

#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "ConfigValues.h"
#include "TerminalParams.h"

ConfigResult ConfigReader::run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress)
{
    cells.commitEdits();
    progress.start();
    const QList<ConfigField> &fields = ConfigTable::readOrder();
    ConfigResult result;
    result.total = static_cast<int>(fields.size());
    for (const ConfigField &field : fields) {
        const int silences = params.unansweredCount();
        bool stopped = false;
        try {
            ConfigValues::read(params, field, cells, progress);
        } catch (const ConfigStopped &) {
            stopped = true; // after this parameter's answer
        }
        // Waiting out every later request would only fill the grid with
        // values the terminal never gave.
        if (params.unansweredCount() != silences) {
            result.outcome = ConfigResult::Unanswered;
            break;
        }
        params.find(field.name).setOrigin(ValueOrigin::Terminal);
        ++result.done;
        progress.counted(result.done, result.total);
        if (stopped) {
            result.outcome = ConfigResult::Stopped;
            break;
        }
    }
    // What this run did not read is no longer known to be the terminal's,
    // even where an earlier reading filled it.
    for (qsizetype i = result.done; i < fields.size(); ++i)
        params.find(fields.at(i).name).setOrigin(ValueOrigin::Unanswered);
    progress.finish();
    return result;
}
