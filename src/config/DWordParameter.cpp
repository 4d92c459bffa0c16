#include "DWordParameter.h"

#include "link/Commands.h"

#include <QtEndian>

DWordParameter::DWordParameter(
    ParamRegistry &registry, quint8 SetCode, quint8 GetCode, XmlStore *Store, QString Section, QString Key)
    : WireParameter(registry, SetCode, GetCode, Store, std::move(Section), std::move(Key))
{
    LoadFromStore();
}

void DWordParameter::Decode(const QByteArray &reply)
{
    Value = reply.size() >= 4 ? QByteArray::number(qFromLittleEndian<quint32>(reply.constData())) : QByteArray("0");
}

QByteArray DWordParameter::Encode() const
{
    QByteArray payload(4, '\0');
    qToLittleEndian(static_cast<quint32>(valueAsNumber(0xFFFFFFFFu)), payload.data());
    return Commands::writeParam(SetCode, payload);
}

quint32 DWordParameter::ReadDWord()
{
    ReadFromDevice();
    if (ReadFromDevice().trimmed().isEmpty())
        Value = "0";
    return GetDWord();
}

quint32 DWordParameter::GetDWord() const
{
    bool ok = false;
    const qulonglong n = Value.trimmed().toULongLong(&ok);
    return ok && n <= 0xFFFFFFFFu ? static_cast<quint32>(n) : 0;
}
