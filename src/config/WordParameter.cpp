#include "WordParameter.h"

#include "link/Commands.h"

#include <QtEndian>

WordParameter::WordParameter(
    ParamRegistry &registry, quint8 SetCode, quint8 GetCode, XmlStore *Store, QString Section, QString Key)
    : WireParameter(registry, SetCode, GetCode, Store, std::move(Section), std::move(Key))
{
    LoadFromStore();
}

void WordParameter::Decode(const QByteArray &reply)
{
    Value = reply.size() >= 2 ? QByteArray::number(qFromLittleEndian<quint16>(reply.constData())) : QByteArray("0");
}

QByteArray WordParameter::Encode() const
{
    QByteArray payload(2, '\0');
    qToLittleEndian(static_cast<quint16>(valueAsNumber(0xFFFF)), payload.data());
    return Commands::writeParam(SetCode, payload);
}
