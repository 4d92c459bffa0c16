/*
 * Asks one serial port, at one rate, whether a terminal answers a hardware-version read, and
 * describes the outcome as a ProbeResult. probe first asks lockHolder whether someone else holds
 * the port, then opens the port made by the factory and feeds its bytes into a short-lived Link
 * driven by the shared pump. It runs one bounded exchange, plus an IMEI read when imeiCode is set,
 * and closes the port again. pollsAt turns the rate into the number of polls the exchange waits,
 * and word and line turn a result into text.
 */
#include "PortProbe.h"

#include "Commands.h"
#include "Link.h"
#include "LinkLog.h"
#include "Port.h"
#include "PortLock.h"

#include <QStringDecoder>

namespace {
// A read request and a long reply, ten bits a byte on the line.
constexpr int ExchangeBytes = 7 + 48;

// Reply bytes are Windows-1251; trimming keeps leading or trailing whitespace of the reply out of
// the hardware and IMEI text.
QString fromWire(const QByteArray &bytes)
{
    QStringDecoder decode("windows-1251");
    const QString text = decode(bytes);
    return text.trimmed();
}
} // namespace

QString ProbeResult::word(Answer answer)
{
    switch (answer) {
    case Answer::Terminal:
        return QStringLiteral("terminal");
    case Answer::Silent:
        return QStringLiteral("silent");
    case Answer::Noise:
        return QStringLiteral("noise");
    case Answer::Busy:
        return QStringLiteral("busy");
    case Answer::NotOpened:
        return QStringLiteral("not opened");
    }
    // Only a value outside the enumerators gets here, and its word is empty.
    return {};
}

QString ProbeResult::line() const
{
    // Port, rate and word are always there; each optional part is added only when non-empty, so a
    // busy port reads "COM3 9600: busy (holder)".
    QString text = QStringLiteral("%1 %2: %3").arg(port).arg(baudRate).arg(word(answer));
    if (!hardware.isEmpty())
        text += QStringLiteral(", hardware %1").arg(hardware);
    if (!imei.isEmpty())
        text += QStringLiteral(", IMEI %1").arg(imei);
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    return text;
}

// By default PortLock names the holder; lockHolder can be replaced, or cleared to skip the busy
// check, since probe treats an empty function as nobody holding the port.
PortProbe::PortProbe(Pump &pump, PortFactory makePort)
    : lockHolder([](const QString &name) { return PortLock::holder(name); })
    , m_pump(pump)
    , m_makePort(std::move(makePort))
{
}

int PortProbe::pollsAt(qint32 baudRate)
{
    // Line time in milliseconds for ten bits a byte; at 9600 this is 55 * 10 * 1000 / 9600 = 57 ms
    // after integer division, and qMax keeps a zero or negative rate from dividing by zero.
    const qint64 lineMs = qint64(ExchangeBytes) * 10 * 1000 / qMax(baudRate, 1);
    // The reply wait plus line time, rounded up to whole polls of PollMs.
    return int((ReplyWaitMs + lineMs + Link::PollMs - 1) / Link::PollMs);
}

ProbeResult PortProbe::probe(const QString &name, qint32 baudRate)
{
    ProbeResult result;
    result.port = name;
    result.baudRate = baudRate;
    // Checked before opening, so nothing is sent on a held port; the holder's text goes to detail.
    if (const QString holder = lockHolder ? lockHolder(name) : QString(); !holder.isEmpty()) {
        result.answer = ProbeResult::Answer::Busy;
        result.detail = holder;
        return result;
    }
    // The port keeps whatever else the factory's settings hold; only the name and rate are set
    // here.
    const std::shared_ptr<Port> port = m_makePort(name);
    Port::Settings settings = port->settings();
    settings.name = name;
    settings.baudRate = baudRate;
    port->setSettings(settings);
    // A failed open reports the port's error text; nothing was sent.
    if (!port->open()) {
        result.answer = ProbeResult::Answer::NotOpened;
        result.detail = port->errorString();
        return result;
    }
    // The link and the received counter live on this stack frame and the lambdas below capture
    // them by reference, so the receiver and the lost connection are undone before the function
    // returns.
    Link link(m_pump);
    qsizetype received = 0;
    // Every byte is counted, framed or not: this count is what tells Noise from Silent below.
    port->setReceiver([&](const QByteArray &bytes) {
        received += bytes.size();
        link.receiveBytes(bytes);
    });
    link.setPort(port.get());
    link.PortConnected = true;
    const Link::Patience patience { 1, pollsAt(baudRate) };
    // If the port reports loss during an exchange, the link is told it is no longer connected.
    const QMetaObject::Connection lost = QObject::connect(port.get(), &Port::lost, [&link] { link.PortConnected = false; });

    // Only a reply to the hardware read makes the port a Terminal; a failed IMEI read leaves imei
    // empty through value_or.
    if (const auto hardware = link.exchange(Commands::readParam(Commands::cmdReadHardware), {}, patience)) {
        result.answer = ProbeResult::Answer::Terminal;
        result.hardware = fromWire(*hardware);
        if (imeiCode != 0)
            result.imei = fromWire(link.exchange(Commands::readParam(imeiCode), {}, patience).value_or(QByteArray()));
    } else {
        // Bytes with no reply frame mean something is talking on the line, but not the terminal.
        result.answer = received > 0 ? ProbeResult::Answer::Noise : ProbeResult::Answer::Silent;
    }
    qCDebug(lcLink).noquote() << "probe" << result.line();

    // Disconnect and clear the receiver before closing, so no callback can reach link or received
    // after they are gone.
    QObject::disconnect(lost);
    link.PortConnected = false;
    port->setReceiver({});
    port->close();
    return result;
}
