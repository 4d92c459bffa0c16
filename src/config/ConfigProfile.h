#pragma once

#include "CellMap.h"
#include "ProfileProblem.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>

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
// taken into cells. Every key is checked by the page's rules (a known key,
// its type, the limits, the pattern, and whether the terminal could take
// the value at all), and every problem is collected, not just the first. A
// key with a problem sets no cell.
class ConfigProfile
{
public:
    static ConfigProfile fromJson(const QJsonObject &object, ProfileKeys keys);
    // A file that cannot be read, is not JSON or holds no object is told in
    // fileError, and nothing else is set.
    static ConfigProfile load(const QString &fileName, ProfileKeys keys);

    bool ok() const { return fileError.isEmpty() && problems.isEmpty(); }

    // Copies the values the profile gave, and the input names it gave, into
    // other cells (the grid); nothing else changes there.
    void applyTo(ConfigCells &target) const;

    // The file error, or one line per problem ("base.json: Speed: ..."),
    // each with the file's name in front.
    QStringList lines(const QString &fileName) const;

    QString fileError;
    QJsonObject json; // the object as the file holds it
    QList<ProfileProblem> problems; // in the order of the page's keys; unknown keys last
    CellMap cells; // the keys that passed, as the grid would hold them
    QSet<QString> parameters; // the names of the keys that passed and count
    QList<CellRef> valueCells; // the cells those keys set
    QList<CellRef> nameCells; // the input cells whose name (caption) the profile gave
};
