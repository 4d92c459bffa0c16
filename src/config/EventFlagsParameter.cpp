/*
 * Keeps one event's three notification flags and the byte the terminal uses for them. A read
 * unpacks that byte, each setter repacks it through byteFor, and writeToTerminal sends it. The
 * flags go to and from the settings store under _sms, _gprs and _sms_owner. The byte itself is not
 * stored and follows the flags only at the next setter.
 */
#include "EventFlagsParameter.h"

#include "link/Commands.h"

namespace {
constexpr quint8 BitSms = 0x01;
constexpr quint8 BitGprs = 0x02;
constexpr quint8 BitSmsOwner = 0x08;
constexpr quint8 BitValid = 0x80;
} // namespace

EventFlagsParameter::EventFlagsParameter(
    ParameterRegistry &registry, quint8 writeCode, quint8 readCode, XmlStore *store, QString section, QString key)
    : Parameter(registry, writeCode, readCode, store, std::move(section), std::move(key))
{
    loadFromStore();
}

void EventFlagsParameter::saveToStore()
{
    if (!hasValue())
        return;
    writeBool(QStringLiteral("_sms"), m_sms);
    writeBool(QStringLiteral("_gprs"), m_gprs);
    writeBool(QStringLiteral("_sms_owner"), m_smsOwner);
}

bool EventFlagsParameter::inStore() const
{
    return storedText(QStringLiteral("_sms")) || storedText(QStringLiteral("_gprs")) || storedText(QStringLiteral("_sms_owner"));
}

void EventFlagsParameter::loadFromStore()
{
    setSynced(false);
    if (!inStore())
        return;
    setHasValue(true);
    setOrigin(ValueOrigin::Stored);
    m_sms = readBool(QStringLiteral("_sms"));
    m_gprs = readBool(QStringLiteral("_gprs"));
    m_smsOwner = readBool(QStringLiteral("_sms_owner"));
}

void EventFlagsParameter::readFromTerminal()
{
    const std::optional<QByteArray> reply = transact(Commands::readParam(readCode()));
    // No answer keeps what the object holds, and it no longer counts as read.
    setSynced(reply && !reply->isEmpty());
    if (!isSynced())
        return;
    setHasValue(true);
    setTerminalBytes(reply->left(1));
    m_flagsByte = static_cast<quint8>(reply->at(0));
    // Without bit 7 all three flags read off, whatever bits 0, 1 and 3 hold: 0x03 gives none,
    // while 0x83 gives SMS and GPRS.
    const bool valid = m_flagsByte & BitValid;
    m_sms = valid && (m_flagsByte & BitSms);
    m_gprs = valid && (m_flagsByte & BitGprs);
    m_smsOwner = valid && (m_flagsByte & BitSmsOwner);
}

void EventFlagsParameter::setSms(bool on)
{
    m_sms = on;
    updateFlagsByte();
}

void EventFlagsParameter::setGprs(bool on)
{
    m_gprs = on;
    updateFlagsByte();
}

void EventFlagsParameter::setSmsOwner(bool on)
{
    m_smsOwner = on;
    updateFlagsByte();
}

quint8 EventFlagsParameter::byteFor(bool sms, bool gprs, bool smsOwner)
{
    // Bit 7 is set only when some flag is on, so all off gives 0x00, not 0x80. SMS alone gives
    // 0x81, and SMS to the owner alone gives 0x88.
    return (sms || gprs || smsOwner ? BitValid : 0) | (sms ? BitSms : 0) | (gprs ? BitGprs : 0) | (smsOwner ? BitSmsOwner : 0);
}

void EventFlagsParameter::updateFlagsByte()
{
    setHasValue(true);
    m_flagsByte = byteFor(m_sms, m_gprs, m_smsOwner);
}

void EventFlagsParameter::writeToTerminal()
{
    const QByteArray byte(1, static_cast<char>(m_flagsByte));
    // The terminal bytes change only when the transaction returns a reply; the byte is sent
    // whatever the terminal last reported.
    if (transact(Commands::writeParam(writeCode(), byte)))
        setTerminalBytes(byte);
}
