/*
 * Switches the terminal's work mode as the user changes pages. selectPage detaches the port's sink
 * and records the page's mode on the link, then starts a repeating timer that applyMode stops on
 * its first timeout, so a burst of changes sends one command. applyMode sends the mode and
 * routePort hands the port to the modem view, the navigation view or no sink, with the port
 * changes made under the link's lock.
 */
#include "WorkModeRouter.h"

#include "NmeaPanel.h"
#include "PortProblem.h"
#include "TerminalView.h"
#include "link/Commands.h"
#include "link/Link.h"
#include "link/Port.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <array>

WorkModeRouter::WorkModeRouter(
    Link &link, TerminalView &modemView, TerminalView &navigationView, NmeaPanel &nmeaPanel, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_modemView(modemView)
    , m_navigationView(navigationView)
    , m_nmeaPanel(nmeaPanel)
    , m_modeTimer(this)
{
    m_modeTimer.setObjectName(QStringLiteral("modeTimer"));
    m_modeTimer.setInterval(ModeDelayMs);
    connect(&m_modeTimer, &QTimer::timeout, this, &WorkModeRouter::applyMode);
}

WorkMode WorkModeRouter::modeForPage(int page)
{
    static constexpr std::array<WorkMode, 5> modes { WorkMode::Main, WorkMode::Modem, WorkMode::Navigation, WorkMode::Test,
        WorkMode::Test };
    // A negative or too-large page falls back to Main; pages 3 and 4 both map to Test.
    return page >= 0 && page < int(modes.size()) ? modes[size_t(page)] : WorkMode::Main;
}

void WorkModeRouter::setPort(Port *port)
{
    m_port = port;
    m_modemView.setPort(port);
    m_navigationView.setPort(port);
}

bool WorkModeRouter::sendMode(WorkMode mode)
{
    const QByteArray reply = m_link.Transact(Commands::setMode(mode));
    // Confirmed only when the first reply byte equals the mode's byte; an empty reply counts as
    // failure.
    return !reply.isEmpty() && static_cast<quint8>(reply[0]) == workModeByte(mode);
}

void WorkModeRouter::selectPage(int page)
{
    {
        QMutexLocker lock(&m_link.LinkLock);
        // Needs setPort first: m_port is used here without a check.
        m_port->detachSink();
    }
    m_link.WorkMode = modeForPage(page);
    // A change while the timer runs joins the command already due.
    if (!m_modeTimer.isActive())
        m_modeTimer.start();
}

void WorkModeRouter::applyMode()
{
    // Stopping the repeating timer makes it fire once per burst of page changes.
    m_modeTimer.stop();
    // The reply comes through the frame receiver, which still holds the port.
    sendMode(m_link.WorkMode);
    routePort();
}

void WorkModeRouter::routePort()
{
    switch (m_link.WorkMode) {
    case WorkMode::Modem: {
        // The modem view gets a freshly opened line.
        bool reopened = false;
        {
            QMutexLocker lock(&m_link.LinkLock);
            // Close, attach and reopen happen under one lock, so the modem view starts on a
            // freshly opened line.
            m_port->close();
            m_port->attachSink(&m_modemView);
            reopened = m_port->open();
        }
        // The error text is built after the lock is released; showError is optional.
        if (!reopened && showError)
            showError(PortProblem::explain(m_port->settings().name, m_port->errorString()));
        break;
    }
    case WorkMode::Navigation: {
        QMutexLocker lock(&m_link.LinkLock);
        // The NMEA panel is reset under the lock before the navigation view takes the bytes.
        m_nmeaPanel.reset();
        m_port->attachSink(&m_navigationView);
        break;
    }
    case WorkMode::Main:
    case WorkMode::Test:
        m_port->detachSink();
        break;
    }
    QCoreApplication::processEvents();
}
