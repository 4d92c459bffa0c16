#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The grammar of the firmware's message header (messages.h), for the log
// that names the terminal's messages and the simulated terminal that logs
// them. The terminal logs only a message number: message n is the n-th line
// that carries an identifier and a line comment, whatever value the header
// writes.
namespace MessageHeader {

struct Message
{
    QString name; // the line's first identifier
    QString comment; // after the slashes, trimmed; empty when the line has none
};

// The firmware team writes the header in Windows-1251; a file that is valid
// UTF-8 throughout is taken as UTF-8.
QString decode(const QByteArray &bytes);

// Lines end at CR LF, a lone CR or a lone LF.
QStringList lines(const QString &text);

// An identifier, an optional comma, at most one blank, the slashes. Word
// characters are ASCII only: a Cyrillic letter before the slashes does not
// make a message line. Blanks are exactly space, tab, LF, CR and FF.
bool isMessageLine(const QString &line);

// The identifier and the comment of a message line.
Message message(const QString &line);

// The header's messages in order: the n-th is message n.
QList<Message> messages(const QByteArray &bytes);

} // namespace MessageHeader
