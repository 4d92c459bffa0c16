/*
 * Builds the byte strings of terminal commands. Most are a command code, a length byte and that
 * many payload bytes, put together with the local bytes helper. Bootloader commands are either a
 * bare code or a code followed by a data block. name turns a code back into text, including
 * parameter read and write codes that no case names.
 */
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
    // Words go low byte first: 0x1234 is appended as 34 12.
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

} // namespace

const std::array<quint8, PreambleSize> &preambleBytes(bool bootloader)
{
    return bootloader ? BootPreamble : NormalPreamble;
}

QByteArray preamble(bool bootloader)
{
    const std::array<quint8, PreambleSize> &bytes = preambleBytes(bootloader);
    // Copies the chosen preamble array into a QByteArray of exactly PreambleSize bytes.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), PreambleSize);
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
    // Parameters are numbered below the commands; each is written with its
    // number plus the offset.
    if (code < cmdReadFirmware)
        return QStringLiteral("cmdReadParam %1").arg(code);
    // A code WriteOffset + 3 that matches no named command gives cmdWriteParam 3.
    if (code > WriteOffset && code < cmdBootBlock)
        return QStringLiteral("cmdWriteParam %1").arg(code - WriteOffset);
    return QStringLiteral("code %1").arg(code);
}

QByteArray readParam(quint8 number)
{
    // A parameter read is only the parameter number, with no length byte.
    return bytes({ number });
}

QByteArray writeParam(quint8 writeCode, const QByteArray &value)
{
    // The size has to fit the single length byte that follows the code, and Q_ASSERT checks this
    // only in debug builds.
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
    // The six payload bytes are the fuel in hundredths and the ADC value, each low byte first,
    // then the flag byte and the index byte.
    QByteArray b = bytes({ cmdWriteFuelPoint, 6 });
    appendWord(b, fuelHundredths);
    appendWord(b, adc);
    b.append(static_cast<char>(flag));
    b.append(static_cast<char>(index));
    return b;
}

QByteArray clearFuelTable()
{
    // The same command with zero fuel and zero ADC, flag 4 and index 0.
    return bytes({ cmdWriteFuelPoint, 6, 0, 0, 0, 0, 4, 0 });
}
QByteArray setRelays(quint8 state)
{
    return bytes({ cmdSetRelays, 1, state });
}

QByteArray bootBlock(const QByteArray &image)
{
    // Uses the same single length byte as writeParam: 16 data bytes give the code, 0x10 and then
    // the 16 bytes, 18 bytes in all.
    Q_ASSERT(image.size() <= 255);
    QByteArray b = bytes({ cmdBootBlock, static_cast<quint8>(image.size()) });
    b.append(image);
    return b;
}

// From here on each boot command is the bare code, with no length byte.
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
