#pragma once

#include <QString>

// The program's version block, with the entries a Windows version resource
// carries ("FileVersion", "ProductName", ...), compiled in from the values
// CMake also writes into that resource. The window's title shows the file
// version.
namespace VersionInfo {

// The entry's text, or an empty text when the block has no such entry.
QString entry(const QString &name);

inline QString fileVersion()
{
    return entry(QStringLiteral("FileVersion"));
}

} // namespace VersionInfo
