#pragma once

#include "WireParameter.h"

// A text: every reply byte is one character, zero bytes included.
class TextParameter : public WireParameter
{
public:
    static constexpr int MaxLength = 255; // one length byte on the wire

    TextParameter(ParamRegistry &registry, quint8 SetCode, quint8 GetCode, XmlStore *Store = nullptr, QString Section = {},
        QString Key = {});

    void Decode(const QByteArray &reply) override;
    QByteArray Encode() const override;

    static QByteArray BytesToDottedQuad(const QByteArray &bytes);
};
