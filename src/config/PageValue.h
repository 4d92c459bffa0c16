#pragma once

#include "ValueKind.h"

// The value of a parameter the page holds now: what the user typed, taken
// from its cells by the given rules, else the object's own value exactly
// (checked to fit the wire unless only kept).
// Where it came from decides, never whether the cells look like the object.
namespace PageValue {

FieldValue current(TerminalParams &params, const ConfigField &field, const ConfigCells &cells, Use typed);
// Whether the page holds a value for the parameter at all.
bool has(const TerminalParams &params, const ConfigField &field);

} // namespace PageValue
