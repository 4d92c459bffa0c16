/*
 * Converts an IPv4 address between four wire bytes and dotted text. encode parses the value with
 * dottedQuadToBytes and wraps the bytes in a write command, while decode hands the reply to
 * bytesToDottedQuad. Bad parts raise ParameterError, naming the text decoded from Windows-1251.
 */
#include "IpAddressParameter.h"

#include "ParameterError.h"
#include "Win1251.h"
#include "link/Commands.h"

void IpAddressParameter::decode(const QByteArray &reply)
{
    setValue(bytesToDottedQuad(reply));
}

QByteArray IpAddressParameter::encode() const
{
    return Commands::writeParam(writeCode(), dottedQuadToBytes(value()));
}

namespace {
quint8 addressPart(const QByteArray &part, const QByteArray &text)
{
    // A part must be one to three ASCII digits, so a sign, a space or "256" is refused.
    bool ok = part.size() <= 3;
    for (char c : part)
        ok = ok && c >= '0' && c <= '9';
    const uint n = ok ? part.toUInt(&ok) : 0;
    if (!ok || n > 255)
        throw ParameterError(
            QStringLiteral("адрес «%1»: часть «%2» не число от 0 до 255").arg(Win1251::decode(text), Win1251::decode(part)));
    return static_cast<quint8>(n);
}
} // namespace

QByteArray IpAddressParameter::dottedQuadToBytes(const QByteArray &text)
{
    QByteArray bytes(4, '\0');
    int i = 0;
    QByteArray number;
    for (char c : text) {
        if (c != '.') {
            number += c;
            continue;
        }
        if (number.isEmpty())
            continue; // "1..2" reads as "1.2"
        if (i == 4)
            throw ParameterError(QStringLiteral("адрес «%1»: больше четырёх частей").arg(Win1251::decode(text)));
        bytes[i++] = static_cast<char>(addressPart(number, text));
        number.clear();
    }
    // A text ending in a dot keeps the parts so far and zeros the rest: "10.0." gives 10.0.0.0.
    if (number.isEmpty())
        return bytes;
    if (i == 4)
        throw ParameterError(QStringLiteral("адрес «%1»: больше четырёх частей").arg(Win1251::decode(text)));
    // A trailing part after fewer than three dots is dropped, as the terminal
    // expects ("1.2.3" is 1.2.0.0), but it must still be a number.
    const quint8 last = addressPart(number, text);
    if (i == 3)
        bytes[3] = static_cast<char>(last);
    return bytes;
}
