#pragma once

#include "Parameter.h"

// A value read from the terminal and written to it with one request each.
class WireParameter : public Parameter
{
public:
    using Parameter::Parameter;

    // Sets the value from the payload of a read reply (empty: no answer).
    virtual void decode(const QByteArray &reply) = 0;
    // The complete write request; raises ParameterError for a value that does not fit.
    virtual QByteArray encode() const = 0;

    QByteArray readRequest() const;
    // One read; the value afterwards (what the object held when the terminal
    // did not answer).
    QByteArray readFromTerminal();
    // Keeps the value and sends it unless the terminal holds these very bytes.
    // A value that cannot be encoded raises ParameterError and is neither sent
    // nor kept.
    void writeToTerminal(const QByteArray &newValue);
    // The write request newValue would make, without keeping or sending it;
    // raises ParameterError as writeToTerminal() would.
    QByteArray requestFor(const QByteArray &newValue);
    // Two reads, the second one counting.
    quint16 readWord();
    // Two reads, the second one counting, as the terminal expects for numbers.
    void readTwice();
    // The value as a 16-bit number, without traffic.
    quint16 word() const;

protected:
    // The value as a whole number within [0, max]; raises ParameterError otherwise.
    quint64 valueAsNumber(quint64 max) const;
};
