#include "ConfigWriter.h"

#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "ConfigValues.h"
#include "ParameterError.h"
#include "TerminalParams.h"

ConfigResult ConfigWriter::run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress,
    const std::optional<QSet<QString>> &only, const std::function<bool()> &approve)
{
    cells.commitEdits();
    QList<QPair<const ConfigField *, FieldValue>> values;
    for (const ConfigField &field : ConfigTable::writeOrder()) {
        if (only && !only->contains(field.name))
            continue;
        try {
            values.append({ &field, ConfigValues::current(params, field, cells) });
        } catch (const ParameterError &e) {
            return { ConfigResult::Failed, e.text(), field.cell };
        }
    }
    ConfigResult result;
    if (approve && !approve()) {
        result.outcome = ConfigResult::Cancelled;
        return result;
    }
    progress.start();
    result.total = static_cast<int>(values.size());
    for (const auto &[field, value] : values) {
        const int silences = params.unansweredCount();
        bool stopped = false;
        try {
            ConfigValues::write(params, *field, value, progress);
        } catch (const ConfigStopped &) {
            stopped = true; // after this parameter's request
        } catch (const ParameterError &e) {
            // Not reached: every value was checked above, and one held
            // unchanged from a reading is not sent.
            return { ConfigResult::Failed, e.text(), field->cell, result.done, result.total };
        }
        if (params.unansweredCount() != silences) {
            result.outcome = ConfigResult::Unanswered;
            break;
        }
        // The cells now show what the terminal holds.
        params.find(field->name).setOrigin(ValueOrigin::Terminal);
        ++result.done;
        progress.counted(result.done, result.total);
        if (stopped) {
            result.outcome = ConfigResult::Stopped;
            break;
        }
    }
    progress.finish();
    return result;
}
