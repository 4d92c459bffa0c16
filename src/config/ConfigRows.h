#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The rows of the configuration grid as data: the grid is built from this
// table, and the sequences name a cell's row in their messages from it.
enum class RowKind { Category, Editor, MultiEditor };
enum class EditorKind { Text, Label, Masked, IntSpin, FloatSpin, Check, Radio };

// How a cell's value becomes its parameter's value and back.
enum class Conversion {
    None, // a cell of no parameter
    Text, // Windows-1251 text, at most 255 bytes
    Ccid, // identity: the SIM card number, digit pairs swapped on the wire
    SerialNumber, // "A 12 123456" in the cell, without spaces on the wire
    AdcFactor, // identity: a float shown with three decimals
    IpAddress, // dotted quad; a Null cell is 0.0.0.0
    Port, // a word typed as text
    Interval, // DD/HH/MM/SS
    Word,
    DWord,
    Coordinate, // a float, shown cut to three decimals
    Volts, // millivolts on the wire, volts in the cell
    EventFlags, // SMS, GPRS, SMS to the owner: one cell each
    Inputs, // the four digital inputs: one cell each, captions are their names
};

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

    // The parameter behind the cell: its name in the command catalogue, which
    // is also its key in the settings file and in the console's JSON. A
    // parameter of several cells (flags, inputs) names itself in each.
    QString param;
    Conversion conversion = Conversion::None;
    int readOrder = -1; // its place in a reading
    int writeOrder = -1; // its place in a writing; -1: never written
    bool ownStep = true; // false: read along with the one before it, no progress step of its own

    EditorDef &bind(const char *name, Conversion how, int read, int write = -1)
    {
        param = QString::fromLatin1(name);
        conversion = how;
        readOrder = read;
        writeOrder = write;
        return *this;
    }
    EditorDef &limits(double min, double max)
    {
        minimum = min;
        maximum = max;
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
