#pragma once

#include <QString>

// How a value that an XML 1.0 file cannot hold is kept in the settings file
// without losing a character. XML 1.0 has no way at all to write most control
// characters (U+0000 to U+001F other than tab, line feed and carriage return),
// U+FFFE, U+FFFF or half of a surrogate pair; the terminal may send them all
// the same (a version text with bytes 00 and 01). Such a value is written with
// the attribute escaped="1", each of those characters as \uHHHH and each
// backslash as \\. Every other value is written exactly as it is, so other
// readers of the file see plain values unchanged.
namespace StoredText {

// True when XML 1.0 cannot hold the text as it is.
bool needsEscape(const QString &text);
QString escape(const QString &text);
// The inverse of escape. A backslash that starts no escape is kept as it is.
QString unescape(const QString &text);

} // namespace StoredText
