#pragma once

#include "TextParameter.h"

// An IPv4 address: four bytes on the wire, dotted decimal as the value.
class IpAddressParameter : public TextParameter
{
public:
    using TextParameter::TextParameter;

    void decode(const QByteArray &reply) override;
    QByteArray encode() const override;

    // Raises ParameterError for a part that is not a number 0..255 or a fifth part.
    static QByteArray dottedQuadToBytes(const QByteArray &text);
};
