#include "CliSession.h"

#include "CliError.h"
#include "link/PortLock.h"
#include "link/Pump.h"

CliSession::CliSession(Pump &pump, std::shared_ptr<Port> port)
    : m_link(pump)
    , m_port(std::move(port))
{
    m_port->setReceiver([this](const QByteArray &bytes) { m_link.receiveBytes(bytes); });
    m_link.setPort(m_port.get());
    m_link.mayStartRequest = [this] {
        if (m_held && m_held())
            return false;
        ++m_requests;
        if (onStopReport)
            onStopReport(stopReport());
        return true;
    };
    m_lost = QObject::connect(m_port.get(), &Port::lost, [this](const QString &reason) {
        m_lostReason = reason;
        m_link.PortConnected = false;
    });
}

CliSession::~CliSession()
{
    // A serial port writes from the event loop: a frame sent just before the
    // tool ends (the bootloader's F2 goes out without a reply to wait for)
    // would be dropped by closing the port at once.
    if (m_link.PortConnected)
        m_link.pump().waitEvents(DrainMs, [] { return false; });
    QObject::disconnect(m_lost);
    m_port->setReceiver({});
    m_link.PortConnected = false;
    m_port->close();
}

void CliSession::open(qint32 baudRate)
{
    Port::Settings s = m_port->settings();
    s.baudRate = baudRate;
    m_port->setSettings(s);
    if (!m_port->open()) {
        // QSerialPort words a port locked by another program as a
        // "permission error"; the lock file names the program.
        const QString holder = PortLock::holder(s.name);
        if (!holder.isEmpty())
            throw CliError::device(
                QStringLiteral("cannot open port %1: it is busy, held by %2 (%3)").arg(s.name, holder, m_port->errorString()));
        throw CliError::device(QStringLiteral("cannot open port %1: %2").arg(s.name, m_port->errorString()));
    }
    m_link.PortConnected = true;
}

bool CliSession::reopen()
{
    if (m_port->isOpen())
        return true;
    if (!m_port->open())
        return false;
    m_lostReason.clear();
    m_link.PortConnected = true;
    return true;
}

QString unansweredText(const Link::TransactionReport &report, const QString &what)
{
    if (report.refused())
        return QStringLiteral("the terminal refused %1 %2 times").arg(what).arg(report.negative);
    return QStringLiteral("the terminal did not answer %1").arg(what);
}

void CliSession::setStopState(const QString &text)
{
    m_stopState = text;
    if (onStopReport)
        onStopReport(stopReport());
}

QString CliSession::stopReport() const
{
    return QStringLiteral("after %1 requests; %2").arg(m_requests).arg(m_stopState);
}
