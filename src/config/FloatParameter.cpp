/*
 * Keeps a float together with its text in the inherited value. On the wire it is the four
 * little-endian bytes of its raw bit pattern; in the settings store and value text it is decimal
 * with up to 15 significant digits. setFloatValue keeps the float and text in step, readFloat
 * decodes a reply into both, and writeFloat encodes the new float.
 */
#include "FloatParameter.h"

#include "ConfigLog.h"
#include "link/Commands.h"

#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstring>

FloatParameter::FloatParameter(
    ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store, QString section, QString key)
    : WireParameter(registry, writeCode, readCode, store, std::move(section), std::move(key))
{
    loadFromStore();
}

QString FloatParameter::formatFloat(float x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    // Example: 55.75f prints as 55.75, while 0.1f prints its widened double, 0.100000001490116.
    return QString::number(static_cast<double>(x), 'g', 15);
}

QString FloatParameter::shortestText(float x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    char text[32];
    // With no format given, to_chars writes the shortest text that reads back to the same float,
    // so 0.1f gives 0.1.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, x);
    return QString::fromLatin1(text, end.ptr - text);
}

void FloatParameter::saveToStore()
{
    if (hasValue())
        writeText({}, formatFloat(m_float));
}

void FloatParameter::loadFromStore()
{
    setSynced(false);
    const std::optional<QString> text = storedText({});
    if (!text)
        return;
    bool ok = false;
    const float x = text->trimmed().toFloat(&ok);
    // A stored text that is not a finite number is logged and skipped, leaving the float and its
    // origin as they were.
    if (!ok || !std::isfinite(x)) {
        qCWarning(lcConfig) << "settings key" << key() << "ignored: not a number";
        return;
    }
    setFloatValue(x);
    setOrigin(ValueOrigin::Stored);
}

void FloatParameter::decode(const QByteArray &reply)
{
    // A reply shorter than four bytes decodes as 0, as does a NaN or an infinity.
    m_float = 0.0f;
    if (reply.size() >= 4) {
        const quint32 bits = qFromLittleEndian<quint32>(reply.constData());
        std::memcpy(&m_float, &bits, sizeof m_float);
    }
    if (!std::isfinite(m_float)) {
        // No cell can show it and no write could send it back meaningfully.
        qCWarning(lcConfig) << "parameter" << readCode() << "read a value that is not a number; taken as 0";
        m_float = 0.0f;
    }
    setValue(formatFloat(m_float).toLatin1());
}

QByteArray FloatParameter::payload(float x)
{
    quint32 bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    QByteArray bytes(4, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

QByteArray FloatParameter::encode() const
{
    return Commands::writeParam(writeCode(), payload(m_float));
}

float FloatParameter::readFloat()
{
    const std::optional<QByteArray> reply = transact(readRequest());
    // No answer keeps what the object holds.
    setSynced(reply.has_value());
    if (reply) {
        decode(*reply);
        setTerminalBytes(reply->left(4));
    }
    return m_float;
}

void FloatParameter::writeFloat(float x)
{
    setFloatValue(x);
    const QByteArray request = encode();
    // The transaction is skipped when the request past its first two bytes equals the terminal
    // bytes last recorded; the float is set locally either way.
    if (terminalBytes() == request.mid(2))
        return;
    if (transact(request))
        setTerminalBytes(request.mid(2));
}

void FloatParameter::setFloatValue(float x)
{
    m_float = x;
    setValue(formatFloat(x).toLatin1());
}
