#pragma once

#include "CellRef.h"

#include <QString>

// How a reading, writing or parameter file action ended.
struct ConfigResult
{
    enum Outcome { Done, Stopped, Failed };
    Outcome outcome = Done;
    QString error; // Failed: what to tell the user
    CellRef cell; // Failed on a cell's value: that cell; an empty row otherwise

    bool ok() const { return outcome == Done; }
};
