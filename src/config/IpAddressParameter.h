#pragma once

#include "TextParameter.h"

// An IPv4 address: four bytes on the wire, dotted decimal as the value.
class IpAddressParameter : public TextParameter
{
public:
    using TextParameter::TextParameter;

    void Decode(const QByteArray &reply) override;
    QByteArray Encode() const override;

    // Raises ParamError for a part that is not a number 0..255 or a fifth part.
    static QByteArray DottedQuadToBytes(const QByteArray &text);
};
