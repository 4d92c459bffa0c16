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
    decode(reply.value_or(QByteArray()));
    setSynced(reply.has_value());
    return value();
}

void WireParameter::writeToTerminal(const QByteArray &newValue)
{
    if (newValue == value() && isSynced())
        return;
    // A value that does not fit raises here and leaves the old one in place.
    const QByteArray request = requestFor(newValue);
    setValue(newValue);
    transact(request);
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
    if (value().trimmed().isEmpty())
        setValue("0");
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
