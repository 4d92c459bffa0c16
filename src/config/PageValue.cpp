/*
 * current goes by the parameter's origin: an Edited parameter goes to the kind's take, and any
 * other to held, followed by checkTravels unless the use is Keep. has counts an edit even without
 * a value.
 */
#include "PageValue.h"

#include "TerminalParams.h"

namespace PageValue {

FieldValue current(TerminalParams &params, const ConfigField &field, const ConfigCells &cells, Use typed)
{
    const ValueKind &kind = ValueKind::of(field);
    if (params.param(field.id()).origin() == ValueOrigin::Edited)
        return kind.take(params, field, cells, typed);
    FieldValue value = kind.held(params, field);
    if (typed != Use::Keep)
        kind.checkTravels(params, field, cells, value);
    return value;
}

bool has(const TerminalParams &params, const ConfigField &field)
{
    const Parameter &param = params.param(field.id());
    return param.origin() == ValueOrigin::Edited || param.hasValue();
}

} // namespace PageValue
