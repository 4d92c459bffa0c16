#pragma once

#include <QByteArray>

#include <QString>

#include <optional>

class MessageCatalogue;

// The text of one terminal log record, shared by the log window and the
// command-line tool.
namespace LogLine {

// The payload of a log frame is the message number (low byte first) and then
// one character per byte of variable data. The line is the catalogue text
// followed directly by that data, with CR dropped and LF shown as a blank.
// No line for a payload shorter than the number or a number the catalogue
// does not hold.
std::optional<QString> format(const QByteArray &payload, const MessageCatalogue &messages);

// A record whose number the catalogue does not hold (no header, or one older
// than the firmware): "№" and the number, then ": " and the data as above
// when there is any. No line for a payload shorter than the number.
std::optional<QString> formatUncatalogued(const QByteArray &payload);

// The terminal logs this line when it restarts.
bool isRestartMarker(const QString &line);

} // namespace LogLine
