#pragma once

#include <QString>

// The program's version block, compiled in from the build's project version,
// with the entries a Windows version resource carries ("FileVersion",
// "ProductName", ...). The window's title shows the file version.
namespace VersionInfo {

// The entry's text, or an empty text when the block has no such entry.
QString entry(const QString &name);

inline QString fileVersion()
{
    return entry(QStringLiteral("FileVersion"));
}

} // namespace VersionInfo
