#pragma once

#include "WireParameter.h"

// A text: every reply byte is one character, zero bytes included.
class TextParameter : public WireParameter
{
public:
    static constexpr int MaxLength = 255; // one length byte on the wire

    TextParameter(ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store = nullptr, QString section = {},
        QString key = {});

    void decode(const QByteArray &reply) override;
    QByteArray encode() const override;

    static QByteArray bytesToDottedQuad(const QByteArray &bytes);
};
