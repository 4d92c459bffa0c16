/*
 * Turns the raw bytes of the firmware's message header into its messages in order. decode picks
 * UTF-8 or Windows-1251, lines splits on any line break, isMessageLine keeps the lines that match
 * the pattern, and message takes the first word run and the trimmed text after the first slashes.
 */
#include "MessageHeader.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace MessageHeader {

namespace {
const QRegularExpression &messageLine()
{
    // The match is not anchored. In a line such as "X = 5 // c", the text "5 //" matches, and
    // message then names the line "X" after its first word run.
    static const QRegularExpression re(QStringLiteral("[A-Za-z0-9_]+,?[ \\t\\n\\r\\f]?//[ \\t\\n\\r\\f]?"));
    return re;
}

const QRegularExpression &wordRun()
{
    static const QRegularExpression re(QStringLiteral("[A-Za-z0-9_]+"));
    return re;
}

// Strips the characters with codes 0 to 32 from both ends.
QString trimControls(const QString &s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    // Codes 0 to 32 cover the space and every ASCII control character, tab and line breaks
    // included.
    while (from < to && s.at(from).unicode() <= 32)
        ++from;
    while (to > from && s.at(to - 1).unicode() <= 32)
        --to;
    return s.mid(from, to - from);
}
} // namespace

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that fail as UTF-8 anywhere are decoded again from the start as Windows-1251.
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1251("windows-1251");
    return cp1251.decode(bytes);
}

QStringList lines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    return text.split(lineBreak);
}

bool isMessageLine(const QString &line)
{
    return messageLine().match(line).hasMatch();
}

Message message(const QString &line)
{
    const qsizetype slashes = line.indexOf(QStringLiteral("//"));
    return { trimControls(wordRun().match(line).captured()), slashes < 0 ? QString() : trimControls(line.mid(slashes + 2)) };
}

QList<Message> messages(const QByteArray &bytes)
{
    QList<Message> list;
    for (const QString &line : lines(decode(bytes)))
        if (isMessageLine(line))
            list.append(message(line));
    return list;
}

} // namespace MessageHeader
