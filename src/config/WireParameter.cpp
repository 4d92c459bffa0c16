#include "WireParameter.h"

#include "ParameterError.h"
#include "Win1251.h"
#include "link/Commands.h"

QByteArray WireParameter::readRequest() const
{
    return Commands::readParam(readCode());
}

QByteArray WireParameter::readFromTerminal()
{
    const std::optional<QByteArray> reply = transact(readRequest());
    // No answer keeps what the object holds: a value the terminal did not
    // give is not replaced by a blank that a writing would send.
    setSynced(reply.has_value());
    if (reply) {
        decode(*reply);
        setTerminalBytes(*reply);
    }
    return value();
}

void WireParameter::writeToTerminal(const QByteArray &newValue)
{
    // A value that does not fit raises here and leaves the old one in place.
    const QByteArray request = requestFor(newValue);
    setValue(newValue);
    if (terminalBytes() == request.mid(2))
        return; // the terminal holds these very bytes
    if (transact(request))
        setTerminalBytes(request.mid(2));
}

QByteArray WireParameter::requestFor(const QByteArray &newValue)
{
    const QByteArray previous = value();
    setValue(newValue);
    QByteArray request;
    try {
        request = encode();
    } catch (const ParameterError &) {
        setValue(previous);
        throw;
    }
    setValue(previous);
    return request;
}

quint16 WireParameter::readWord()
{
    readTwice();
    return word();
}

void WireParameter::readTwice()
{
    // A terminal that let the first request go unanswered has spent the
    // link's whole wait already: it is not asked again.
    readFromTerminal();
    if (isSynced())
        readFromTerminal();
}

quint16 WireParameter::word() const
{
    // Only a number that fits is a word; anything else reads as 0 rather than
    // a wrapped value.
    bool ok = false;
    const uint n = value().trimmed().toUInt(&ok);
    return ok && n <= 0xFFFF ? static_cast<quint16>(n) : 0;
}

quint64 WireParameter::valueAsNumber(quint64 max) const
{
    const QByteArray text = value().trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qulonglong n = text.toULongLong(&ok);
    if (!ok || n > max)
        throw ParameterError(QStringLiteral("«%1» не число от 0 до %2").arg(Win1251::decode(value())).arg(max));
    return n;
}
