#pragma once

#include "CellRef.h"
#include "ConfigRows.h"

#include <QList>

// The parameters of the configuration as the row table binds them: one entry
// per parameter, with its cells. Every sequence that moves values between the
// terminal, the grid, the settings file and the console's JSON walks these.
struct ConfigField
{
    QString name; // catalogue name, settings key and JSON key
    Conversion conversion = Conversion::None;
    CellRef cell; // the first cell; flags and inputs take the cells after it in the row
    int cellCount = 1;
    const EditorDef *editor = nullptr; // the first cell's editor: caption, limits, mask
    int readOrder = -1;
    int writeOrder = -1;
    bool ownStep = true;

    bool written() const { return writeOrder >= 0; }
    // Shown by a reading, kept nowhere on the PC: the settings file and the
    // parameter file's load leave these alone.
    bool identity() const { return !written() || conversion == Conversion::SerialNumber; }
    CellRef cellAt(int i) const { return { cell.row, cell.editor + i }; }
};

namespace ConfigTable {

// In the order of the page.
const QList<ConfigField> &fields();
const QList<ConfigField> &readOrder();
// Only the written ones.
const QList<ConfigField> &writeOrder();
const ConfigField &field(const QString &name);
// The cell of a parameter (editor i of a parameter of several cells).
CellRef cell(const QString &name, int i = 0);
// The parameter a cell shows; nullptr for a cell of none.
const ConfigField *fieldAt(const CellRef &cell);
// How messages name a parameter: its cell's caption, or for one of several
// cells (event flags, inputs) the caption of the group it sits in.
QString title(const ConfigField &field);

} // namespace ConfigTable
