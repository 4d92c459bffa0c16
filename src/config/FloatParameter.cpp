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
    return QString::number(static_cast<double>(x), 'g', 15);
}

QString FloatParameter::shortestText(float x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, x);
    return QString::fromLatin1(text, end.ptr - text);
}

void FloatParameter::saveToStore()
{
    writeText({}, formatFloat(m_float));
}

void FloatParameter::loadFromStore()
{
    setSynced(false);
    if (!hasStoreKey())
        return;
    bool ok = false;
    const float x = readText({}, QStringLiteral("0")).trimmed().toFloat(&ok);
    m_float = ok && std::isfinite(x) ? x : 0.0f;
}

void FloatParameter::decode(const QByteArray &reply)
{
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

QByteArray FloatParameter::encode() const
{
    quint32 bits = 0;
    std::memcpy(&bits, &m_float, sizeof bits);
    QByteArray payload(4, '\0');
    qToLittleEndian(bits, payload.data());
    return Commands::writeParam(writeCode(), payload);
}

float FloatParameter::readFloat()
{
    const std::optional<QByteArray> reply = transact(readRequest());
    decode(reply.value_or(QByteArray()));
    setSynced(reply.has_value());
    return m_float;
}

void FloatParameter::writeFloat(float x)
{
    if (x == m_float && isSynced())
        return;
    m_float = x;
    transact(encode());
}
