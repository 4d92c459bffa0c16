#pragma once

#include "WireParameter.h"

// An unsigned 16-bit number, little-endian on the wire.
class WordParameter : public WireParameter
{
public:
    WordParameter(ParamRegistry &registry, quint8 SetCode, quint8 GetCode, XmlStore *Store = nullptr, QString Section = {},
        QString Key = {});

    void Decode(const QByteArray &reply) override;
    QByteArray Encode() const override;

    void WriteWord(quint16 n) { WriteToDevice(QByteArray::number(n)); }
    void SetWord(quint16 n) { SetText(QByteArray::number(n)); }
};
