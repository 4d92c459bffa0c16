/*
 * Turns a port name into a port object and gives the simulated port its bundled message header.
 * The catalogue's simulator name selects SimPort and any other name selects SerialPort. The new
 * port keeps its default settings except for the name.
 */
#include "PortFactory.h"

#include "SimMessageHeader.h"
#include "SimPort.h"
#include "link/PortCatalog.h"
#include "link/SerialPort.h"

std::unique_ptr<Port> createPort(const QString &name, QObject *parent)
{
    std::unique_ptr<Port> port;
    if (name == PortCatalog::SimName)
        port = std::make_unique<SimPort>(parent);
    else
        port = std::make_unique<SerialPort>(parent);
    Port::Settings s = port->settings();
    s.name = name;
    port->setSettings(s);
    return port;
}

QByteArray bundledMessageHeader(const QString &portName)
{
    // Only the simulator has a bundled header; a real port gets an empty array.
    return portName == PortCatalog::SimName ? SimMessageHeader::bundledText() : QByteArray();
}
