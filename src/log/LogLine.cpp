/*
 * Turns a log frame's payload into a line of text. The first two bytes pick a message number, and
 * format puts that message's catalogue text in front of the data. formatUncatalogued writes the
 * number instead of a catalogue text. In both cases the data bytes are decoded one by one through
 * a Windows-1251 table, which is built on first use.
 */
#include "LogLine.h"

#include "MessageCatalogue.h"

#include <QStringDecoder>

#include <array>

namespace {
// The terminal's data characters are Windows-1251, one byte each; decoding
// through a table keeps a record cheap when the log runs at full speed.
const std::array<QChar, 256> &cp1251Table()
{
    // Built once on first call by decoding all 256 byte values in one pass; a position the decoder
    // did not fill becomes the replacement character.
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t {};
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = static_cast<char>(i);
        const QString decoded = QStringDecoder("windows-1251").decode(all);
        for (int i = 0; i < 256; ++i)
            t[static_cast<size_t>(i)] = i < decoded.size() ? decoded.at(i) : QChar(QChar::ReplacementCharacter);
        return t;
    }();
    return table;
}

int messageNumber(const QByteArray &payload)
{
    // Low byte first: bytes 0x2C 0x01 give 44 + 256 = 300. Callers check for at least two bytes
    // before calling.
    return static_cast<quint8>(payload[0]) + 256 * static_cast<quint8>(payload[1]);
}

void appendData(QString &line, const QByteArray &payload)
{
    const auto &table = cp1251Table();
    // The data starts after the two number bytes.
    for (qsizetype i = 2; i < payload.size(); ++i) {
        const auto b = static_cast<quint8>(payload[i]);
        if (b == '\r')
            continue;
        line += b == '\n' ? QChar(u' ') : table[b];
    }
}
} // namespace

namespace LogLine {

std::optional<QString> format(const QByteArray &payload, const MessageCatalogue &messages)
{
    if (payload.size() < 2)
        return std::nullopt;
    const int number = messageNumber(payload);
    // The number must be inside both the declared count and the strings actually held, as the two
    // may differ.
    if (number >= messages.MessageCount || number >= messages.MessageStrings.size())
        return std::nullopt;
    const QString &text = messages.MessageStrings[number].Text;
    QString line;
    // At most one character per data byte, so one reservation covers the whole line.
    line.reserve(text.size() + payload.size() - 2);
    line += text;
    appendData(line, payload);
    return line;
}

std::optional<QString> formatUncatalogued(const QByteArray &payload)
{
    if (payload.size() < 2)
        return std::nullopt;
    // A payload of 05 00 gives "№5"; with data after the number it becomes "№5: " followed by the
    // data.
    QString line = QStringLiteral("№%1").arg(messageNumber(payload));
    if (payload.size() > 2) {
        line += QStringLiteral(": ");
        appendData(line, payload);
    }
    return line;
}

bool isRestartMarker(const QString &line)
{
    return line == QLatin1String("CLEAR");
}

} // namespace LogLine
