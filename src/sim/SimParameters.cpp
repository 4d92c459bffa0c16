/*
 * Keeps parameter values as raw wire bytes keyed by read code. The constructor seeds them with
 * factory values encoded by small helpers: little-endian words and dwords, float bit patterns,
 * text and single bytes. Writes go through check, which maps the write code back to a read code
 * and refuses unknown, read-only or wrongly sized values; only then does write store the bytes.
 * adcFactor reads one stored value back as a float.
 */
#include "SimParameters.h"

#include "link/Commands.h"

#include <QtEndian>

#include <cstring>

namespace {

// Little-endian: 500 becomes the bytes F4 01.
QByteArray word(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray dword(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// Stores the float's bit pattern as a dword, so 12.0f is kept as its four raw bytes, not as the
// integer 12.
QByteArray single(float v)
{
    quint32 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return dword(bits);
}

QByteArray text(const char *latin)
{
    return QByteArray(latin);
}

// One-byte values: event flags keep bit 7 set while in use, bit 0 SMS,
// bit 1 GPRS, bit 3 SMS to the owner; the input configuration one bit per input.
QByteArray byte(quint8 v)
{
    return QByteArray(1, static_cast<char>(v));
}

// Times are in seconds: Hour is 3600, so the factory Timer is dword(3600).
constexpr quint32 Minute = 60;
constexpr quint32 Hour = 60 * Minute;

} // namespace

SimParameters::SimParameters()
{
    using P = ParamId;
    const QList<QPair<ParamId, QByteArray>> factory = {
        { P::HardwareVersion, text("TAV-GL 2.1 rev.B") },
        { P::BasePhone, text("+79161234567") },
        { P::BasePassword, text("1234") },
        { P::OwnerPhone, text("+79037654321") },
        { P::OwnerPassword, text("0000") },
        { P::DialingPhone, text("+79161234500") },
        { P::IpAddress, QByteArray("\x55\x8F\x14\x11", 4) }, // 85.143.20.17
        { P::IpPort, word(20332) },
        { P::Apn, text("internet.mts.ru") },
        { P::ApnLogin, text("mts") },
        { P::ApnPassword, text("mts") },
        { P::SimCcid, swapPairs("89701012417293358106") },
        { P::Timer, dword(1 * Hour) },
        { P::TimerFlags, byte(0x82) },
        { P::Distance, dword(5000) },
        { P::DistanceFlags, byte(0x00) },
        { P::PerimeterLatitude, single(55.7522f) },
        { P::PerimeterLongitude, single(37.6156f) },
        { P::PerimeterRadius, word(500) },
        { P::VoltageMin, word(10500) },
        { P::VoltageMinFlags, byte(0x89) },
        { P::VoltageMax, word(30000) },
        { P::VoltageMaxFlags, byte(0x81) },
        { P::Speed, word(110) },
        { P::SpeedFlags, byte(0x83) },
        { P::ParkingTime, dword(15 * Minute) },
        { P::ParkingFlags, byte(0x82) },
        { P::ActivationFlags, byte(0x82) },
        { P::ReloadFlags, byte(0x8A) },
        { P::AlarmFlags, byte(0x8B) },
        { P::AdcFactor, single(12.0f) },
        { P::SerialNumber, text("A12123456") },
        { P::PerimeterInFlags, byte(0x82) },
        { P::PerimeterOutFlags, byte(0x82) },
        { P::Imei, text("861230045678903") },
        { P::DigitalInputs, byte(0x05) },
        { P::DigitalInputsFlags, byte(0x82) },
        { P::FirmwareVersion, text("TAV-FW 3.4.17 (12.03.2026)") },
    };
    // Keyed by each parameter's read code, the same key has(), value() and write() use.
    for (const auto &[id, bytes] : factory)
        m_values.insert(ParamDecls::of(id).readCode, bytes);
}

int SimParameters::valueLength(WireKind kind)
{
    using K = WireKind;
    switch (kind) {
    case K::Text:
        return -1;
    case K::IpAddress:
    case K::DWord:
    case K::Float:
    case K::Interval:
        return 4;
    case K::Word:
        return 2;
    case K::EventFlags:
    case K::DigitalInputs:
        return 1;
    }
    // Reached only for a value outside the enumeration, which is then treated like text and skips
    // the length check.
    return -1;
}

QByteArray SimParameters::swapPairs(const QByteArray &ccid)
{
    QByteArray out = ccid;
    // Pairs are swapped in place and an odd last character stays where it is: "12345" becomes
    // "21435".
    for (qsizetype i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

SimParameters::WriteResult SimParameters::write(quint8 writeCode, const QByteArray &bytes)
{
    const WriteResult result = check(writeCode, bytes);
    // Stored under writeCode minus the offset, which is the read code, and only when check passes,
    // so a refused write leaves the old value.
    if (result == WriteResult::Ok)
        m_values.insert(static_cast<quint8>(writeCode - Commands::WriteOffset), bytes);
    return result;
}

SimParameters::WriteResult SimParameters::check(quint8 writeCode, const QByteArray &bytes) const
{
    // Codes at or below the offset have no read code to map back to.
    if (writeCode <= Commands::WriteOffset)
        return WriteResult::Unknown;
    const ParamDecl *p = ParamDecls::byReadCode(static_cast<quint8>(writeCode - Commands::WriteOffset));
    if (!p)
        return WriteResult::Unknown;
    // A declaration whose write code is not this one makes the write read-only.
    if (p->writeCode != writeCode)
        return WriteResult::ReadOnly;
    const int length = valueLength(p->wire);
    // Only fixed-size kinds are length-checked; texts pass at any length, including empty.
    if (length >= 0 && bytes.size() != length)
        return WriteResult::BadLength;
    return WriteResult::Ok;
}

float SimParameters::adcFactor() const
{
    const QByteArray b = value(ParamId::AdcFactor);
    // A missing or short value reads as 0.
    if (b.size() < 4)
        return 0;
    // Reverses single(): the stored bytes are a little-endian float bit pattern.
    const quint32 bits = qFromLittleEndian<quint32>(b.constData());
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
