#pragma once

#include "config/ParamDecl.h"

// The requests of one whole reading, as the protocol asks them: one per
// value, and numbers (words and double words) twice, the second answer
// counting.
inline int readingRequests()
{
    int count = 0;
    for (ParamId id : ParamDecls::ReadOrder) {
        const WireKind wire = ParamDecls::of(id).wire;
        count += wire == WireKind::Word || wire == WireKind::DWord ? 2 : 1;
    }
    return count;
}
