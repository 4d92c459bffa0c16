#pragma once

#include "ParamDecl.h"

#include <QList>
#include <QString>
#include <QVariant>

// The rows of the configuration grid as data: the grid is built from this
// table, and the sequences name a cell's row in their messages from it.
enum class RowKind { Category, Editor, MultiEditor };
enum class EditorKind { Text, Label, Masked, IntSpin, FloatSpin, Check, Radio };

struct EditorDef
{
    QString caption;
    EditorKind kind = EditorKind::Text;
    QVariant initial; // invalid: Null
    double minimum = 0; // spin editors
    double maximum = 0;
    int decimals = 0; // float spin editors: digits the editor accepts
    bool trimZeros = false; // "#.###": up to three decimals, no trailing zeros
    QString mask; // masked editors: the whole text must match
    int width = 0; // 0: share the row evenly

    // The parameter behind the cell; a parameter of several cells (flags,
    // inputs) is bound to each. Its limits are the declaration's.
    const ParamDecl *param = nullptr;
    bool ownStep = true; // false: read along with the one before it, no progress step of its own

    EditorDef &bind(ParamId id)
    {
        param = &ParamDecls::of(id);
        if (param->limited()) {
            minimum = param->minimum;
            maximum = param->maximum;
        }
        return *this;
    }
};

struct RowDef
{
    QString name;
    RowKind kind = RowKind::Editor;
    QString parent; // category row this one sits under; empty: top level
    QString caption; // categories; editor rows take their editors' captions
    bool expandable = true;
    bool hidden = false;
    QList<EditorDef> editors;
};

namespace ConfigRows {

// Every row in display order.
const QList<RowDef> &rows();
const RowDef *find(const QString &name);
const EditorDef *editor(const QString &row, int editor);

extern const QString IntervalMask;
extern const QString SerialNumberMask;

} // namespace ConfigRows
