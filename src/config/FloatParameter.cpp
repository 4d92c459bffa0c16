#include "FloatParameter.h"

#include "ConfigLog.h"
#include "link/Commands.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

FloatParameter::FloatParameter(
    ParamRegistry &registry, quint8 SetCode, quint8 GetCode, XmlStore *Store, QString Section, QString Key)
    : WireParameter(registry, SetCode, GetCode, Store, std::move(Section), std::move(Key))
{
    LoadFromStore();
}

QString FloatParameter::FormatFloat(float x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    return QString::number(static_cast<double>(x), 'g', 15);
}

void FloatParameter::SaveToStore()
{
    writeText({}, FormatFloat(FloatValue));
}

void FloatParameter::LoadFromStore()
{
    Synced = false;
    bool ok = false;
    const float x = readText({}, QStringLiteral("0")).trimmed().toFloat(&ok);
    FloatValue = ok && std::isfinite(x) ? x : 0.0f;
}

void FloatParameter::Decode(const QByteArray &reply)
{
    FloatValue = 0.0f;
    if (reply.size() >= 4) {
        const quint32 bits = qFromLittleEndian<quint32>(reply.constData());
        std::memcpy(&FloatValue, &bits, sizeof FloatValue);
    }
    if (!std::isfinite(FloatValue)) {
        // No cell can show it and no write could send it back meaningfully.
        qCWarning(lcConfig) << "parameter" << GetCode << "read a value that is not a number; taken as 0";
        FloatValue = 0.0f;
    }
    Value = FormatFloat(FloatValue).toLatin1();
}

QByteArray FloatParameter::Encode() const
{
    quint32 bits = 0;
    std::memcpy(&bits, &FloatValue, sizeof bits);
    QByteArray payload(4, '\0');
    qToLittleEndian(bits, payload.data());
    return Commands::writeParam(SetCode, payload);
}

float FloatParameter::ReadFloat()
{
    Synced = true;
    Decode(transact(BuildReadRequest()));
    return FloatValue;
}

void FloatParameter::WriteFloat(float x)
{
    if (x == FloatValue && Synced)
        return;
    FloatValue = x;
    transact(Encode());
}
