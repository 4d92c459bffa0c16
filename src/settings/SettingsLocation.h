#pragma once

#include <QString>
#include <QStringList>

// Where the settings file "tvConfigC.xml" lives.
//
// A program run from its build tree, or from a folder that holds the file or
// the marker file PortableMarker (a portable copy), keeps the file beside
// the executable. An installed program keeps it in the user's configuration
// folder, shared by the window and the console tool; its first start copies
// the file an earlier version kept elsewhere, and never moves or removes it.
namespace SettingsLocation {

inline const QString FileName = QStringLiteral("tvConfigC.xml");
inline const QString PortableMarker = QStringLiteral("taviron.portable");
// Where the file is, in the words of the programs' help.
inline const QString Described = QStringLiteral(
    "tvConfigC.xml, in ~/.config/taviron/ (the window's and taviron-cli's alike) when installed, beside the program "
    "when run from its build tree or from a folder holding tvConfigC.xml or taviron.portable");

struct Folders
{
    QString program; // the executable's folder
    QString installed; // the folder the build installs its programs into
    QString user; // the user's configuration folder for the program
    // Where earlier versions of an installed program kept the file, looked
    // at in this order.
    QStringList earlier;
};

struct Choice
{
    QString fileName;
    QString copiedFrom; // the earlier file taken over now; empty when none
};

// True when the file belongs beside the executable.
bool besideProgram(const Folders &folders);

// The file to use; for an installed program whose file does not exist yet,
// first copies the first earlier file that is a settings file.
Choice choose(const Folders &folders);

// The folders of the running program.
Folders ofThisProgram();

} // namespace SettingsLocation
