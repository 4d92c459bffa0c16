#pragma once

#include "WireParameter.h"

// An unsigned 32-bit number, little-endian on the wire. The whole unsigned
// range passes both ways: a distance the terminal reports is never refused.
class DWordParameter : public WireParameter
{
public:
    DWordParameter(ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store = nullptr,
        QString section = {}, QString key = {});

    void decode(const QByteArray &reply) override;
    QByteArray encode() const override;

    // Two reads, as readWord().
    quint32 readDWord();
    quint32 dword() const;
    void writeDWord(quint32 n) { writeToTerminal(QByteArray::number(n)); }
    void setDWord(quint32 n) { setValue(QByteArray::number(n)); }
};
