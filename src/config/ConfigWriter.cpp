#include "ConfigWriter.h"

#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "ConfigValues.h"
#include "ParameterError.h"

ConfigResult ConfigWriter::run(
    TerminalParams &params, ConfigCells &cells, ConfigProgress &progress, const std::optional<QSet<QString>> &only)
{
    cells.commitEdits();
    QList<QPair<const ConfigField *, FieldValue>> values;
    for (const ConfigField &field : ConfigTable::writeOrder()) {
        if (only && !only->contains(field.name))
            continue;
        try {
            values.append({ &field, ConfigValues::take(params, field, cells) });
        } catch (const ParameterError &e) {
            return { ConfigResult::Failed, e.text(), field.cell };
        }
    }
    progress.start();
    ConfigResult result;
    try {
        for (const auto &[field, value] : values)
            ConfigValues::write(params, *field, value, progress);
    } catch (const ConfigStopped &) {
        result.outcome = ConfigResult::Stopped;
    } catch (const ParameterError &e) {
        // Not reached: every value was encoded once above.
        return { ConfigResult::Failed, e.text(), {} };
    }
    progress.finish();
    return result;
}
