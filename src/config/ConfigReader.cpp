#include "ConfigReader.h"

#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "TerminalParams.h"
#include "ValueKind.h"

ConfigResult ConfigReader::run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress)
{
    cells.commitEdits();
    progress.start();
    const QList<ConfigField> &fields = ConfigTable::readOrder();
    ConfigResult result;
    result.total = static_cast<int>(fields.size());
    for (const ConfigField &field : fields) {
        const ValueKind &kind = ValueKind::of(field);
        const int silences = params.unansweredCount();
        bool stopped = false;
        kind.read(params, field);
        // Every cell shows the answer before a step may stop the run, so that
        // a parameter is never left half shown.
        kind.show(params, field, cells, ShowCaptions::No);
        try {
            for (int i = kind.steps(field); i > 0; --i)
                progress.step();
        } catch (const ConfigStopped &) {
            stopped = true; // after this parameter's answer
        }
        // Waiting out every later request would only fill the grid with
        // values the terminal never gave.
        if (params.unansweredCount() != silences) {
            result.outcome = ConfigResult::Unanswered;
            break;
        }
        params.param(field.id()).setOrigin(ValueOrigin::Terminal);
        ++result.done;
        progress.counted(result.done, result.total);
        if (stopped) {
            result.outcome = ConfigResult::Stopped;
            break;
        }
    }
    // What this run did not read is no longer known to be the terminal's,
    // even where an earlier reading filled it; the cells keep what they
    // showed, and a change the run did not reach stays a change.
    for (qsizetype i = result.done; i < fields.size(); ++i) {
        Parameter &param = params.param(fields.at(i).id());
        if (!isChange(param.origin()))
            param.setOrigin(ValueOrigin::Unanswered);
    }
    progress.finish();
    return result;
}
