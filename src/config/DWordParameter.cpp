/*
 * Keeps an unsigned 32-bit number as decimal text in the inherited value. decode turns a reply's
 * first four little-endian bytes into that text, and encode packs it back into four little-endian
 * bytes for the write command.
 */
#include "DWordParameter.h"

#include "link/Commands.h"

#include <QtEndian>

DWordParameter::DWordParameter(
    ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store, QString section, QString key)
    : WireParameter(registry, writeCode, readCode, store, std::move(section), std::move(key))
{
    loadFromStore();
}

void DWordParameter::decode(const QByteArray &reply)
{
    // A reply shorter than four bytes sets the value to 0 rather than keeping the old one.
    setValue(reply.size() >= 4 ? QByteArray::number(qFromLittleEndian<quint32>(reply.constData())) : QByteArray("0"));
}

QByteArray DWordParameter::encode() const
{
    QByteArray payload(4, '\0');
    qToLittleEndian(static_cast<quint32>(valueAsNumber(0xFFFFFFFFu)), payload.data());
    return Commands::writeParam(writeCode(), payload);
}

quint32 DWordParameter::readDWord()
{
    readTwice();
    return dword();
}

quint32 DWordParameter::dword() const
{
    bool ok = false;
    const qulonglong n = value().trimmed().toULongLong(&ok);
    // Text that is not a number, or above 4294967295, reads as 0.
    return ok && n <= 0xFFFFFFFFu ? static_cast<quint32>(n) : 0;
}
