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
        const Turn turn = readOne(params, field, progress, &cells);
        // Waiting out every later request would only fill the grid with
        // values the terminal never gave.
        if (turn == Turn::Unanswered) {
            result.outcome = ConfigResult::Unanswered;
            break;
        }
        params.param(field.id()).setOrigin(ValueOrigin::Terminal);
        ++result.done;
        progress.counted(result.done, result.total);
        if (turn == Turn::AnsweredThenStop) {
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

ConfigReader::Turn ConfigReader::readOne(
    TerminalParams &params, const ConfigField &field, ConfigProgress &progress, ConfigCells *cells)
{
    const ValueKind &kind = ValueKind::of(field);
    const int silences = params.unansweredCount();
    bool stopped = false;
    kind.read(params, field);
    if (cells)
        kind.show(params, field, *cells, ShowCaptions::No);
    try {
        for (int i = kind.steps(field); i > 0; --i)
            progress.step();
    } catch (const ConfigStopped &) {
        stopped = true;
    }
    if (params.unansweredCount() != silences)
        return Turn::Unanswered;
    return stopped ? Turn::AnsweredThenStop : Turn::Answered;
}
