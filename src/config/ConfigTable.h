#pragma once

#include "CellRef.h"
#include "ConfigRows.h"

#include <QList>

// The parameters of the configuration as the row table binds them: one entry
// per parameter, with its cells. Every sequence that moves values between the
// terminal, the grid, the settings file and the console's JSON walks these.
struct ConfigField
{
    const ParamDecl *decl = nullptr;
    CellRef cell; // the first cell; flags and inputs take the cells after it in the row
    int cellCount = 1;
    const EditorDef *editor = nullptr; // the first cell's editor: caption, limits, mask
    bool ownStep = true;

    ParamId id() const { return decl->id; }
    ValueType type() const { return decl->type; }
    QString name() const { return decl->name(); } // settings key and JSON key
    bool written() const { return decl->written(); }
    // Sent by the page's writing (the ADC factor has a write code of its own dialog).
    bool inWriting() const;
    // Shown by a reading, kept nowhere on the PC: the settings file and the
    // parameter file's load leave these alone.
    bool identity() const { return !decl->stored; }
    CellRef cellAt(int i) const { return { cell.row, cell.editor + i }; }
};

namespace ConfigTable {

// In the order of the page.
const QList<ConfigField> &fields();
// In the order of the declarations' reading and writing.
const QList<ConfigField> &readOrder();
const QList<ConfigField> &writeOrder();
const ConfigField &field(ParamId id);
// The field of a settings or JSON key; nullptr for a key that names none on the page.
const ConfigField *field(const QString &key);
// The cell of a parameter (editor i of a parameter of several cells).
CellRef cell(ParamId id, int i = 0);
// The parameter a cell shows; nullptr for a cell of none.
const ConfigField *fieldAt(const CellRef &cell);
// How messages name a parameter: its cell's caption, or for one of several
// cells (event flags, inputs) the caption of the group it sits in.
QString title(const ConfigField &field);

} // namespace ConfigTable
