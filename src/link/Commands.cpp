#include "Commands.h"

namespace Commands {

namespace {

QByteArray bytes(std::initializer_list<quint8> list)
{
    QByteArray b;
    b.reserve(static_cast<qsizetype>(list.size()));
    for (quint8 v : list)
        b.append(static_cast<char>(v));
    return b;
}

void appendWord(QByteArray &b, quint16 v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

} // namespace

const QList<ParamCode> &paramCodes()
{
    using K = ParamKind;
    static const QList<ParamCode> table = {
        { 1, 128, "ProgrammVersion", K::Text },
        { 2, 129, "BasePhone", K::Text },
        { 3, 130, "BasePassword", K::Text },
        { 4, 131, "OwnerPhone", K::Text },
        { 5, 132, "OwnerPassword", K::Text },
        { 6, 133, "DialingPhone", K::Text },
        { 7, 134, "IPAddr", K::IpAddress },
        { 8, 135, "IPPort", K::Word },
        { 9, 136, "APN", K::Text },
        { 10, 137, "APN_Login", K::Text },
        { 11, 138, "APN_Password", K::Text },
        { 12, 0, "SIMCCID", K::Text },
        { 13, 140, "Timer", K::Interval },
        { 14, 141, "TimerProp", K::EventFlags },
        { 15, 142, "Distance", K::DWord },
        { 16, 143, "DistanceProp", K::EventFlags },
        { 17, 144, "PerimeterLatitude", K::Float },
        { 18, 145, "PerimeterLongitude", K::Float },
        { 19, 146, "PerimeterRadius", K::Word },
        { 21, 148, "VoltageMIN", K::Word },
        { 22, 149, "VoltageMinProp", K::EventFlags },
        { 23, 150, "VoltageMAX", K::Word },
        { 24, 151, "VoltageMaxProp", K::EventFlags },
        { 25, 152, "Speed", K::Word },
        { 26, 153, "SpeedProp", K::EventFlags },
        { 27, 154, "ParkingTime", K::Interval },
        { 28, 155, "ParkingProp", K::EventFlags },
        { 29, 156, "ActivationProp", K::EventFlags },
        { 30, 157, "ReloadProp", K::EventFlags },
        { 32, 159, "AlarmProp", K::EventFlags },
        { 36, 0, "ADCValue", K::Word },
        { 37, 164, "ADCFactor", K::Float },
        { 38, 165, "SerialNumber", K::Text },
        { 39, 166, "PerimetrINProp", K::EventFlags },
        { 40, 167, "PerimetrOUTProp", K::EventFlags },
        { 41, 0, "IMEI", K::Text },
        { 43, 170, "DSensor", K::DigitalInputs },
        { 44, 171, "DSensorsProp", K::EventFlags },
        { 45, 0, "InputsState", K::DigitalInputs },
        { 125, 0, "FirmwareVersion", K::Text },
    };
    return table;
}

const ParamCode *paramCode(quint8 number)
{
    for (const ParamCode &p : paramCodes())
        if (p.number == number)
            return &p;
    return nullptr;
}

QString name(quint8 code)
{
    switch (code) {
    case cmdLog:
        return QStringLiteral("cmdLog");
    case cmdReadFuelPoint:
        return QStringLiteral("cmdReadFuelPoint");
    case cmdReadFuelLevel:
        return QStringLiteral("cmdReadFuelLevel");
    case cmdReadRelays:
        return QStringLiteral("cmdReadRelays");
    case cmdLogOutput:
        return QStringLiteral("cmdLogOutput");
    case cmdStartTests:
        return QStringLiteral("cmdStartTests");
    case cmdTestReport:
        return QStringLiteral("cmdTestReport");
    case cmdBootloader:
        return QStringLiteral("cmdBootloader");
    case cmdSetMode:
        return QStringLiteral("cmdSetMode");
    case cmdWriteFuelPoint:
        return QStringLiteral("cmdWriteFuelPoint");
    case cmdSetRelays:
        return QStringLiteral("cmdSetRelays");
    case cmdBootBlock:
        return QStringLiteral("cmdBootBlock");
    case cmdBootImageDone:
        return QStringLiteral("cmdBootImageDone");
    case cmdBootLeave:
        return QStringLiteral("cmdBootLeave");
    case cmdBootEnter:
        return QStringLiteral("cmdBootEnter");
    case cmdNak:
        return QStringLiteral("cmdNak");
    default:
        break;
    }
    if (const ParamCode *p = paramCode(code))
        return QStringLiteral("cmdReadParam %1").arg(QLatin1String(p->name));
    if (code > WriteOffset)
        if (const ParamCode *p = paramCode(static_cast<quint8>(code - WriteOffset)); p && p->writeCode == code)
            return QStringLiteral("cmdWriteParam %1").arg(QLatin1String(p->name));
    return QStringLiteral("code %1").arg(code);
}

QByteArray readParam(quint8 number)
{
    return bytes({ number });
}

QByteArray writeParam(quint8 writeCode, const QByteArray &value)
{
    Q_ASSERT(value.size() <= 255);
    QByteArray b = bytes({ writeCode, static_cast<quint8>(value.size()) });
    b.append(value);
    return b;
}

QByteArray readFuelPoint(bool first)
{
    return bytes({ cmdReadFuelPoint, 1, static_cast<quint8>(first ? 0 : 1) });
}
QByteArray readFuelLevel()
{
    return bytes({ cmdReadFuelLevel, 1 });
}
QByteArray readRelays()
{
    return bytes({ cmdReadRelays, 0 });
}
QByteArray logOutput(bool on)
{
    return bytes({ cmdLogOutput, 1, static_cast<quint8>(on ? 1 : 0) });
}
QByteArray startTests(quint8 mask)
{
    return bytes({ cmdStartTests, 1, mask });
}
QByteArray bootloader()
{
    return bytes({ cmdBootloader, 1, 1 });
}
QByteArray setMode(WorkMode mode)
{
    return bytes({ cmdSetMode, 1, workModeByte(mode) });
}

QByteArray writeFuelPoint(quint16 fuelHundredths, quint16 adc, quint8 flag, quint8 index)
{
    QByteArray b = bytes({ cmdWriteFuelPoint, 6 });
    appendWord(b, fuelHundredths);
    appendWord(b, adc);
    b.append(static_cast<char>(flag));
    b.append(static_cast<char>(index));
    return b;
}

QByteArray clearFuelTable()
{
    return bytes({ cmdWriteFuelPoint, 6, 0, 0, 0, 0, 4, 0 });
}
QByteArray setRelays(quint8 state)
{
    return bytes({ cmdSetRelays, 1, state });
}

QByteArray bootBlock(const QByteArray &image)
{
    Q_ASSERT(image.size() <= 255);
    QByteArray b = bytes({ cmdBootBlock, static_cast<quint8>(image.size()) });
    b.append(image);
    return b;
}

QByteArray bootImageDone()
{
    return bytes({ cmdBootImageDone });
}
QByteArray bootLeave()
{
    return bytes({ cmdBootLeave });
}
QByteArray bootEnter()
{
    return bytes({ cmdBootEnter });
}

} // namespace Commands
