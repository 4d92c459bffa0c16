#pragma once

#include "CellMap.h"
#include "ProfileProblem.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>

class TerminalParams;
struct ConfigField;

// Which keys of a profile count.
enum class ProfileKeys {
    // The configuration only (the window's import, comparisons): every
    // identity key, SerialNumber too, is ignored whatever it holds, and an
    // event object or DSensor may give only some of its members.
    Settings,
    // What the console's write sends: SerialNumber counts (an empty one is
    // skipped: a terminal without a number reads so), the other identity keys
    // are ignored, and the event objects and the DSensor states are whole,
    // since the terminal takes each object as one byte.
    Writable,
};

// A profile (a configuration as JSON, the shape the console's read prints)
// taken into cells. Every key is checked (a known key, its type, and whether
// the terminal could take the value at all; the editors' limits and patterns
// hold only for what the user types), and every problem is collected, not
// just the first. A key with a problem sets no cell.
class ConfigProfile
{
public:
    // The largest profile file read, backups included. A configuration
    // takes a few kilobytes; this is far above it, and small enough that
    // checking every key of a file at the limit still takes a blink.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    static ConfigProfile fromJson(const QJsonObject &object, ProfileKeys keys);
    // A file that cannot be read, is not JSON or holds no object is told in
    // fileError, and nothing else is set.
    static ConfigProfile load(const QString &fileName, ProfileKeys keys);
    // Whether a file's value of that field is taken under those rules: an
    // empty serial number (a terminal without one) leaves the next one's alone.
    static bool takes(const ConfigField &field, const QJsonValue &value, ProfileKeys keys);

    bool ok() const { return fileError.isEmpty() && problems.isEmpty(); }

    // Takes the values the profile gave, and the input names it gave, into
    // the parameter objects (origin Profile) and shows them in other cells
    // (the grid); nothing else changes there. With only, just the values of
    // those cells. Returns the number of parameters taken.
    int applyTo(TerminalParams &params, ConfigCells &target, const QList<CellRef> &only = {}) const;

    // The file error, or one line per problem ("base.json: Speed: ..."),
    // each with the file's name in front.
    QStringList lines(const QString &fileName) const;
    // One line per problem as the window words it, naming rows; the
    // window's message names the file.
    QStringList windowLines() const;

    QString fileError;
    QJsonObject json; // the object as the file holds it
    QList<ProfileProblem> problems; // in the order of the page's keys; unknown keys last
    CellMap cells; // the keys that passed, as the grid would hold them
    QSet<QString> parameters; // the names of the keys that passed and count
    QList<CellRef> valueCells; // the cells those keys set
    QList<CellRef> nameCells; // the input cells whose name (caption) the profile gave
};
