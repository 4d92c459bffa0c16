#pragma once

#include <QList>
#include <QString>

// The serial ports the system lists, as the setup dialog and the "ports"
// command of the command-line tool offer them, and the name to start from
// when the settings name none.
namespace PortCatalog {

// The port name that opens the simulated terminal inside the process.
inline const QString SimName = QStringLiteral("sim");

struct Entry
{
    QString name; // as the port opens it and "Setup"/"Com" stores it
    QString description; // what the system says about it: kind, maker, serial number
    bool usb = false; // a USB serial adapter: the system knows its maker and product
};

// The system's ports in its order.
QList<Entry> systemPorts();
// The system's ports in its order, then "sim".
QList<Entry> ports();
// "COM1" on Windows; elsewhere the first USB serial adapter, else "ttyS0",
// the first serial port as COM1 is on Windows.
QString defaultPortName();

} // namespace PortCatalog
