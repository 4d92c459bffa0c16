/*
 * Implements the test port and the frame builders used for both directions. open and close only
 * flip m_open unless failOpen is set. write records each write made while open and passes it to
 * device, which may answer through reply. reply queues delivery on the VirtualPump, so bytes
 * arrive only as virtual time advances and are dropped if the port has closed by then.
 */
#include "ScriptedPort.h"

#include "VirtualPump.h"

ScriptedPort::ScriptedPort(VirtualPump &pump, QObject *parent)
    : Port(parent)
    , m_pump(pump)
{
}

bool ScriptedPort::open()
{
    if (failOpen) {
        setErrorString(openError);
        return false;
    }
    m_open = true;
    return true;
}

void ScriptedPort::close()
{
    m_open = false;
}

bool ScriptedPort::write(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    written.append(bytes);
    if (device)
        device(bytes);
    return true;
}

void ScriptedPort::reply(const QByteArray &bytes, int delayMs)
{
    // bytes is captured by value because the task runs after the caller's buffer may be gone.
    m_pump.schedule(delayMs, [this, bytes] {
        if (m_open)
            deliver(bytes);
    });
}

void ScriptedPort::vanish()
{
    if (!m_open)
        return;
    m_open = false;
    emit lost(QStringLiteral("device removed"));
}

namespace {
// The checksum is the XOR of every byte after the preamble, appended last; body 01 02 gives 03.
QByteArray withChecksum(QByteArray frame, const QByteArray &checked)
{
    quint8 crc = 0;
    for (char c : checked)
        crc ^= static_cast<quint8>(c);
    frame.append(checked);
    frame.append(static_cast<char>(crc));
    return frame;
}
QByteArray preamble(bool bootloader)
{
    return bootloader ? QByteArrayLiteral("\xAA\x77\xAA\x77") : QByteArrayLiteral("\x0D\x0A\x2A\x3E");
}
} // namespace

QByteArray terminalFrame(quint8 cmd, const QByteArray &payload, bool bootloader)
{
    QByteArray body;
    body.append(static_cast<char>(cmd));
    body.append(static_cast<char>(payload.size()));
    body.append(payload);
    return withChecksum(preamble(bootloader), body);
}

// The program's frame takes a ready body as given, with no code or length byte added.
QByteArray programFrame(const QByteArray &body, bool bootloader)
{
    return withChecksum(preamble(bootloader), body);
}
