/*
 * Derives the parameter list from the row table: one ConfigField for each run of adjacent editors
 * in a row bound to the same declaration, in page order. The read and write orders are then built
 * from the declarations' order arrays by looking each id up in that list. All three lists are
 * function-local statics built on first use, so readOrder and writeOrder depend on fields() and on
 * every listed id having a cell. Lookups by id, key or cell are linear scans of fields().
 */
#include "ConfigTable.h"

#include <algorithm>
#include <stdexcept>

// True when the id appears anywhere in ParamDecls::WriteOrder.
bool ConfigField::inWriting() const
{
    return std::ranges::find(ParamDecls::WriteOrder, id()) != std::end(ParamDecls::WriteOrder);
}

namespace ConfigTable {

namespace {
QList<ConfigField> collect()
{
    QList<ConfigField> list;
    for (const RowDef &row : ConfigRows::rows()) {
        for (int i = 0; i < row.editors.size(); ++i) {
            const EditorDef &e = row.editors.at(i);
            if (!e.param)
                continue;
            // Merges a cell into the previous field only when the declaration and the row both
            // match; the three activation checks become one field starting at editor 0 with
            // cellCount 3.
            if (!list.isEmpty() && list.last().decl == e.param && list.last().cell.row == row.name) {
                ++list.last().cellCount;
                continue;
            }
            ConfigField f;
            f.decl = e.param;
            f.cell = { row.name, i };
            // Points into the static row table, which never changes, so the pointer stays valid.
            f.editor = &e;
            f.ownStep = e.ownStep;
            list.append(f);
        }
    }
    return list;
}

template <std::size_t N> QList<ConfigField> inOrder(const ParamId (&order)[N])
{
    QList<ConfigField> list;
    for (ParamId id : order)
        list.append(field(id));
    return list;
}
} // namespace

const QList<ConfigField> &fields()
{
    static const QList<ConfigField> list = collect();
    return list;
}

const QList<ConfigField> &readOrder()
{
    static const QList<ConfigField> list = inOrder(ParamDecls::ReadOrder);
    return list;
}

const QList<ConfigField> &writeOrder()
{
    static const QList<ConfigField> list = inOrder(ParamDecls::WriteOrder);
    return list;
}

// Returns the first field with that id; an id with no cell on the page throws logic_error instead
// of returning.
const ConfigField &field(ParamId id)
{
    for (const ConfigField &f : fields())
        if (f.id() == id)
            return f;
    // Only the two check-only parameters have no place on the page, and no
    // sequence of the page names them.
    throw std::logic_error("parameter not on the configuration page: " + std::string(ParamDecls::of(id).key));
}

const ConfigField *field(const QString &key)
{
    for (const ConfigField &f : fields())
        if (f.name() == key)
            return &f;
    return nullptr;
}

CellRef cell(ParamId id, int i)
{
    return field(id).cellAt(i);
}

// Matches when the editor index lies in [first, first + cellCount); editor 2 of "inputs", with
// first 0 and count 4, finds DigitalInputs.
const ConfigField *fieldAt(const CellRef &cell)
{
    for (const ConfigField &f : fields())
        if (f.cell.row == cell.row && cell.editor >= f.cell.editor && cell.editor < f.cell.editor + f.cellCount)
            return &f;
    return nullptr;
}

// A single cell gives its own caption; several give the caption of the parent category, for
// example "Включение" for the activation flags, falling back to the first cell's caption when no
// parent is found.
QString title(const ConfigField &field)
{
    if (field.cellCount == 1)
        return field.editor->caption;
    const RowDef *row = ConfigRows::find(field.cell.row);
    const RowDef *group = row ? ConfigRows::find(row->parent) : nullptr;
    return group ? group->caption : field.editor->caption;
}

} // namespace ConfigTable
