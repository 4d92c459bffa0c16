#pragma once

#include <QByteArray>

#include <QString>

// Parameter values are Windows-1251 bytes, as the terminal keeps them; the
// window, the settings file and the console speak Unicode. These two are the
// only crossings.
namespace Win1251 {

// No value the terminal keeps is longer: one length byte on the wire.
constexpr qsizetype MaxBytes = 255;

QString decode(const QByteArray &bytes);
// Raises ParameterError for a text longer than MaxBytes (before converting any of
// it) and naming the first character Windows-1251 cannot hold: such a text is
// refused, never sent with "?" in its place. Every character becomes one
// byte; a NUL is kept, as the terminal's own texts may hold one.
QByteArray encode(const QString &text);

} // namespace Win1251
