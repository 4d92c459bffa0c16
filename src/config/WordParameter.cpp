/*
 * Holds a 16-bit number as decimal text. decode turns the reply's first two little-endian bytes
 * into that text, and encode turns the text back into a two-byte write payload. The constructor
 * loads any stored value at once.
 */
#include "WordParameter.h"

#include "link/Commands.h"

#include <QtEndian>

WordParameter::WordParameter(
    ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store, QString section, QString key)
    : WireParameter(registry, writeCode, readCode, store, std::move(section), std::move(key))
{
    loadFromStore();
}

void WordParameter::decode(const QByteArray &reply)
{
    // A reply shorter than two bytes, including the empty one for no answer, reads as "0", and
    // bytes past the second are ignored; for example, 0x34 0x12 gives 0x1234, kept as "4660".
    setValue(reply.size() >= 2 ? QByteArray::number(qFromLittleEndian<quint16>(reply.constData())) : QByteArray("0"));
}

QByteArray WordParameter::encode() const
{
    QByteArray payload(2, '\0');
    // valueAsNumber raises ParameterError for text that is not a number or is above 65535, so the
    // cast never wraps; blank text sends 0.
    qToLittleEndian(static_cast<quint16>(valueAsNumber(0xFFFF)), payload.data());
    return Commands::writeParam(writeCode(), payload);
}
