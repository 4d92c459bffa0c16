/*
 * Owns the window's port object and takes it through start-up opening, the user's re-choice,
 * closing and automatic reopening after the device is lost. Every port made through the Hooks
 * passes through adopt(), which routes its incoming bytes into the Link and registers it there.
 * reopenAs, close and reopen hold the Link's LinkLock around their port calls. The PortWatcher is
 * pointed at each port that opens. When the port reports it is lost, the watcher starts polling,
 * and its returned signal drives reopen().
 */
#include "PortController.h"

#include "PortProblem.h"
#include "link/Link.h"
#include "settings/SetupSection.h"

#include <QMutexLocker>

PortController::PortController(Link &link, const Hooks &hooks, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_hooks(hooks)
    , m_watcher(this)
{
    connect(&m_watcher, &PortWatcher::returned, this, &PortController::reopen);
}

PortController::~PortController()
{
    // The views may already be gone; the port must not hand them anything.
    if (m_port)
        m_port->detachSink();
    // Unregisters the port from the Link before m_port is destroyed, so the Link keeps no pointer
    // to a deleted port.
    m_link.setPort(nullptr);
}

bool PortController::openAtStartup(const Port::Settings &settings, XmlStore &store)
{
    adopt(m_hooks.makePort(settings.name));
    m_port->setSettings(settings);
    // Each failed open stores its reason in m_problem, which both the quit question and the next
    // dialog show.
    while (!openWithDialog(store)) {
        if (m_hooks.askQuit(m_problem))
            return false;
    }
    return true;
}

bool PortController::choosePort(XmlStore &store)
{
    const Port::Settings previous = m_port->settings();
    const bool wasOpen = m_port->isOpen();
    Port::Settings settings = previous;
    // An open port gets no stale error, while a closed one shows why it last failed.
    QString problem = wasOpen ? QString() : m_problem;
    bool closed = false;
    while (m_hooks.setupDialog(settings, problem)) {
        // From the first OK on, reopenAs has closed the old port, and the cancel path below relies
        // on this flag to know it.
        closed = true;
        if (reopenAs(settings)) {
            m_problem.clear();
            m_watcher.watch(settings.name);
            SetupSection::writePort(store, m_port->settings());
            emit opened(settings.name);
            return true;
        }
        problem = m_problem = PortProblem::explain(settings.name, m_port->errorString());
    }
    // Cancelled after a failed choice: the port that worked before comes back.
    if (closed && wasOpen && reopenAs(previous)) {
        m_problem.clear();
        m_watcher.watch(previous.name);
    }
    return false;
}

void PortController::close()
{
    QMutexLocker lock(&m_link.LinkLock);
    if (m_port)
        m_port->close();
}

bool PortController::reopenAs(const Port::Settings &settings)
{
    {
        QMutexLocker lock(&m_link.LinkLock);
        m_port->close();
    }
    // "sim" and a serial port are different kinds of port.
    if (settings.name != m_port->settings().name)
        adopt(m_hooks.makePort(settings.name));
    QMutexLocker lock(&m_link.LinkLock);
    m_port->setSettings(settings);
    return m_port->open();
}

bool PortController::openWithDialog(XmlStore &store)
{
    Port::Settings settings = m_port->settings();
    if (m_hooks.setupDialog(settings, m_problem)) {
        // "sim" and a serial port are different kinds of port.
        if (settings.name != m_port->settings().name)
            adopt(m_hooks.makePort(settings.name));
        m_port->setSettings(settings);
    }
    if (!m_port->open()) {
        m_problem = PortProblem::explain(m_port->settings().name, m_port->errorString());
        return false;
    }
    m_problem.clear();
    m_watcher.watch(m_port->settings().name);
    SetupSection::writePort(store, m_port->settings());
    return true;
}

void PortController::adopt(std::unique_ptr<Port> port)
{
    if (m_port)
        m_port->detachSink();
    m_port = std::move(port);
    // Detached from any Qt parent so that only the unique_ptr owns and deletes it.
    m_port->setParent(nullptr);
    // Bytes from whichever port is current reach the Link through this one callback.
    m_port->setReceiver([this](const QByteArray &bytes) { m_link.receiveBytes(bytes); });
    m_link.setPort(m_port.get());
    // Only the new port's lost signal is connected. Move-assigning into m_port above deleted the
    // previous object, and its connections with it.
    connect(m_port.get(), &Port::lost, this, &PortController::onLost);
    emit portChanged(m_port.get());
}

void PortController::onLost(const QString &reason)
{
    emit lost(m_port->settings().name, reason);
    // Starts the watcher polling for the adapter to come back.
    m_watcher.portLost();
}

void PortController::reopen(const QString &portName)
{
    // The same adapter may come back under another name; the rest of the
    // settings stay as they were.
    Port::Settings settings = m_port->settings();
    settings.name = portName;
    bool reopened = false;
    {
        QMutexLocker lock(&m_link.LinkLock);
        m_port->setSettings(settings);
        reopened = m_port->open();
    }
    if (!reopened)
        return; // still settling or taken: the watcher looks again
    // Watching under the new name records the adapter's present identity and stops the poll.
    m_watcher.watch(portName);
    emit returned(portName);
}
