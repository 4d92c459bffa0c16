/*
 * Waits for a pulled adapter to come back. watch() records the identity of the port listed under a
 * name. portLost() notes every port listed at that moment and starts a poll timer. Each poll looks
 * for the same adapter by its USB ids, or by name when it has none, and as a last step asks newly
 * appearing ports for the terminal's IMEI. The first match is emitted by returned, and a later
 * watch() call stops the poll.
 */
#include "PortWatcher.h"

#include <QFile>
#include <QSerialPortInfo>

bool PortWatcher::Identity::sameAdapter(const Identity &other) const
{
    // Both sides need vendor and product ids, and then every id field must match. Two ports
    // without ids are therefore never the same adapter.
    return hasIds && other.hasIds && vendor == other.vendor && product == other.product && manufacturer == other.manufacturer
        && serialNumber == other.serialNumber;
}

PortWatcher::PortWatcher(QObject *parent)
    : QObject(parent)
    , deviceExists([](const QString &path) { return path.startsWith(QLatin1Char('/')) && QFile::exists(path); })
{
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &PortWatcher::poll);
}

QList<PortWatcher::Identity> PortWatcher::systemPorts()
{
    QList<Identity> list;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        Identity id;
        id.name = info.portName();
        id.hasIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
        id.vendor = info.vendorIdentifier();
        id.product = info.productIdentifier();
        id.manufacturer = info.manufacturer();
        id.serialNumber = info.serialNumber();
        list.append(id);
    }
    return list;
}

void PortWatcher::watch(const QString &portName)
{
    m_poll.stop();
    // Cleared first, so a name that is not listed leaves no ids, and matching then falls back to
    // the name.
    m_adapter = {};
    m_name = portName;
    const auto ports = listPorts();
    for (const Identity &id : ports) {
        if (id.name == portName) {
            m_adapter = id;
            break;
        }
    }
}

void PortWatcher::portLost()
{
    if (m_name.isEmpty())
        return;
    // Ports that were there already hold another device, not the terminal.
    m_asked.clear();
    const auto ports = listPorts();
    for (const Identity &id : ports)
        m_asked.insert(id.name);
    m_poll.start();
}

QString PortWatcher::terminalMovedTo(const QList<Identity> &ports)
{
    if (m_imei.isEmpty() || !imeiAt)
        return {};
    for (const Identity &id : ports) {
        if (m_asked.contains(id.name))
            continue;
        // Marked before asking, so a port that answered with another IMEI, or none, is not asked
        // again on later polls.
        m_asked.insert(id.name);
        if (imeiAt(id.name) == m_imei)
            return id.name;
    }
    return {};
}

bool PortWatcher::isBack(const Identity &listed) const
{
    // Another adapter that took the old name is not the one that was pulled.
    return m_adapter.hasIds ? m_adapter.sameAdapter(listed) : listed.name == m_name;
}

void PortWatcher::poll()
{
    const auto ports = listPorts();
    for (const Identity &id : ports) {
        if (isBack(id)) {
            emit returned(id.name);
            return;
        }
    }
    // For a port matched by name, its device file reappearing also counts, which covers devices
    // the system port list does not show.
    if (!m_adapter.hasIds && deviceExists && deviceExists(m_name)) {
        emit returned(m_name);
        return;
    }
    if (const QString moved = terminalMovedTo(ports); !moved.isEmpty())
        emit returned(moved);
}
