#pragma once

#include "WireParameter.h"

// An unsigned 32-bit number, little-endian on the wire. The whole unsigned
// range passes both ways: a distance the terminal reports is never refused.
class DWordParameter : public WireParameter
{
public:
    DWordParameter(ParamRegistry &registry, quint8 SetCode, quint8 GetCode, XmlStore *Store = nullptr, QString Section = {},
        QString Key = {});

    void Decode(const QByteArray &reply) override;
    QByteArray Encode() const override;

    quint32 ReadDWord();
    quint32 GetDWord() const;
    void WriteDWord(quint32 n) { WriteToDevice(QByteArray::number(n)); }
    void SetDWord(quint32 n) { SetText(QByteArray::number(n)); }
};
