#include "ConfigTable.h"

#include <algorithm>
#include <stdexcept>

namespace ConfigTable {

namespace {
QList<ConfigField> collect()
{
    QList<ConfigField> list;
    for (const RowDef &row : ConfigRows::rows()) {
        for (int i = 0; i < row.editors.size(); ++i) {
            const EditorDef &e = row.editors.at(i);
            if (e.param.isEmpty())
                continue;
            if (!list.isEmpty() && list.last().name == e.param && list.last().cell.row == row.name) {
                ++list.last().cellCount;
                continue;
            }
            ConfigField f;
            f.name = e.param;
            f.conversion = e.conversion;
            f.cell = { row.name, i };
            f.editor = &e;
            f.readOrder = e.readOrder;
            f.writeOrder = e.writeOrder;
            f.ownStep = e.ownStep;
            list.append(f);
        }
    }
    return list;
}

QList<ConfigField> sorted(int ConfigField::*order)
{
    QList<ConfigField> list;
    for (const ConfigField &f : fields())
        if (f.*order >= 0)
            list.append(f);
    std::stable_sort(
        list.begin(), list.end(), [order](const ConfigField &a, const ConfigField &b) { return a.*order < b.*order; });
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
    static const QList<ConfigField> list = sorted(&ConfigField::readOrder);
    return list;
}

const QList<ConfigField> &writeOrder()
{
    static const QList<ConfigField> list = sorted(&ConfigField::writeOrder);
    return list;
}

const ConfigField &field(const QString &name)
{
    for (const ConfigField &f : fields())
        if (f.name == name)
            return f;
    // Names come from the source, never from input: a miss is a programming error.
    throw std::logic_error("no such configuration parameter: " + name.toStdString());
}

CellRef cell(const QString &name, int i)
{
    return field(name).cellAt(i);
}

const ConfigField *fieldAt(const CellRef &cell)
{
    for (const ConfigField &f : fields())
        if (f.cell.row == cell.row && cell.editor >= f.cell.editor && cell.editor < f.cell.editor + f.cellCount)
            return &f;
    return nullptr;
}

QString title(const ConfigField &field)
{
    if (field.cellCount == 1)
        return field.editor->caption;
    const RowDef *row = ConfigRows::find(field.cell.row);
    const RowDef *group = row ? ConfigRows::find(row->parent) : nullptr;
    return group ? group->caption : field.editor->caption;
}

} // namespace ConfigTable
