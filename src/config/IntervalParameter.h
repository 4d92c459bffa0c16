#pragma once

#include "WireParameter.h"

// A time interval: seconds on the wire, DD/HH/MM/SS as the value.
class IntervalParameter : public WireParameter
{
public:
    static constexpr int MaxPart = 255;

    IntervalParameter(ParamRegistry &registry, quint8 SetCode, quint8 GetCode, XmlStore *Store = nullptr, QString Section = {},
        QString Key = {});

    void Decode(const QByteArray &reply) override;
    QByteArray Encode() const override;

    static QByteArray BytesToTimerText(const QByteArray &bytes);
    // Raises ParamError for a part above 255 or more than four parts.
    static QByteArray TimerTextToBytes(const QByteArray &text);
};
