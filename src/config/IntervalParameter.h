#pragma once

#include "WireParameter.h"

// A time interval: seconds on the wire, DD/HH/MM/SS as the value.
class IntervalParameter : public WireParameter
{
public:
    static constexpr int MaxPart = 255;

    IntervalParameter(ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store = nullptr,
        QString section = {}, QString key = {});

    void decode(const QByteArray &reply) override;
    QByteArray encode() const override;

    static QByteArray bytesToIntervalText(const QByteArray &bytes);
    // Raises ParameterError for a part above 255 or more than four parts.
    static QByteArray intervalTextToBytes(const QByteArray &text);
};
