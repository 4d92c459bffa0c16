#include "ConfigWriter.h"

#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "PageValue.h"
#include "ParameterError.h"
#include "TerminalParams.h"

namespace {
struct Pending
{
    const ConfigField *field;
    FieldValue value;
};

// A value unchanged since the terminal gave or took it is not sent again;
// states of several cells are sent always, as one byte.
bool needsSending(const TerminalParams &params, const ConfigField &field)
{
    return ValueKind::of(field).json() == ValueKind::Json::Members || params.param(field.id()).origin() != ValueOrigin::Terminal;
}
} // namespace

ConfigResult ConfigWriter::run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress,
    const std::optional<QSet<QString>> &only, const std::function<bool()> &approve)
{
    cells.commitEdits();
    QList<Pending> values;
    QStringList problems;
    CellRef firstBad;
    for (const ConfigField &field : ConfigTable::writeOrder()) {
        if (only && !only->contains(field.name()))
            continue;
        // Nothing read, loaded or typed: nothing to send.
        if (!PageValue::has(params, field) || !needsSending(params, field))
            continue;
        try {
            FieldValue value = PageValue::current(params, field, cells, Use::Typed);
            if (value.send)
                values.append({ &field, std::move(value) });
        } catch (const ParameterError &e) {
            if (problems.isEmpty())
                firstBad = field.cell;
            problems << e.text();
        }
    }
    // Every bad value is named at once, and nothing is sent.
    if (!problems.isEmpty())
        return { ConfigResult::Failed, problems.join(QLatin1Char('\n')), firstBad };
    ConfigResult result;
    if (values.isEmpty()) {
        result.outcome = ConfigResult::NothingToSend;
        return result;
    }
    if (approve && !approve()) {
        result.outcome = ConfigResult::Cancelled;
        return result;
    }
    progress.start();
    result.total = static_cast<int>(values.size());
    for (const auto &[field, value] : values) {
        const ValueKind &kind = ValueKind::of(*field);
        const int silences = params.unansweredCount();
        bool stopped = false;
        // The request goes before any step may stop the run: a stop never
        // leaves a parameter taken and not sent.
        kind.write(params, *field, value);
        try {
            for (int i = kind.steps(*field); i > 0; --i)
                progress.step();
        } catch (const ConfigStopped &) {
            stopped = true; // after this parameter's request
        }
        if (params.unansweredCount() != silences) {
            result.outcome = ConfigResult::Unanswered;
            break;
        }
        // The terminal now holds the page's value.
        kind.keep(params, *field, value);
        params.param(field->id()).setOrigin(ValueOrigin::Terminal);
        ++result.done;
        result.sent << field->name();
        progress.counted(result.done, result.total);
        if (stopped) {
            result.outcome = ConfigResult::Stopped;
            break;
        }
    }
    progress.finish();
    return result;
}
