#pragma once

#include "Parameter.h"

// A value read from the terminal and written to it with one request each.
class WireParameter : public Parameter
{
public:
    using Parameter::Parameter;

    // Sets the value from the payload of a read reply (empty: no answer).
    virtual void Decode(const QByteArray &reply) = 0;
    // The complete write request; raises ParamError for a value that does not fit.
    virtual QByteArray Encode() const = 0;

    QByteArray BuildReadRequest() const;
    QByteArray ReadFromDevice();
    QByteArray GetText() const { return Value; }
    void SetText(const QByteArray &text) { Value = text; }
    // Sends only a changed value, or any value not read from the terminal since
    // the last load. A value that cannot be encoded raises ParamError and is
    // neither sent nor kept.
    void WriteToDevice(const QByteArray &text);
    quint16 ReadWord();
    quint16 GetWord() const;

protected:
    // Value as a whole number within [0, max]; raises ParamError otherwise.
    quint64 valueAsNumber(quint64 max) const;
};
