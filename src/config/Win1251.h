#pragma once

#include <QByteArray>

#include <QString>

// Parameter values are Windows-1251 bytes, as the terminal keeps them; the
// window, the settings file and the console speak Unicode. These two are the
// only crossings.
namespace Win1251 {

QString decode(const QByteArray &bytes);
// Raises ParameterError naming the first character Windows-1251 cannot hold:
// such a text is refused, never sent with "?" in its place.
QByteArray encode(const QString &text);

} // namespace Win1251
