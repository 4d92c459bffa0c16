#pragma once

#include "config/ConfigCells.h"
#include "config/ConfigTable.h"
#include "config/TerminalParams.h"

// What the user typed into a cell, as the page takes it: the cell holds the
// value and its parameter counts as edited (the writing sends the cell).
inline void typeInto(TerminalParams &params, ConfigCells &cells, const CellRef &cell, const QVariant &value)
{
    cells.setValue(cell, value);
    if (const ConfigField *field = ConfigTable::fieldAt(cell))
        params.param(field->id()).setOrigin(ValueOrigin::Edited);
}
