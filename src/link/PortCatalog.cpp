/*
 * Lists serial ports from QSerialPortInfo as entries of name, description and USB flag, and
 * appends the simulated terminal's name for the full list. describe joins the description, the
 * manufacturer (left out when it repeats the description) and the serial number, skipping empty
 * ones. An entry counts as USB when the system reports a vendor identifier.
 */
#include "PortCatalog.h"

#include <QSerialPortInfo>
#include <QStringList>

namespace PortCatalog {

namespace {
QString describe(const QSerialPortInfo &info)
{
    QStringList parts;
    if (!info.description().isEmpty())
        parts << info.description();
    if (!info.manufacturer().isEmpty() && info.manufacturer() != info.description())
        parts << info.manufacturer();
    if (!info.serialNumber().isEmpty())
        parts << QStringLiteral("SN %1").arg(info.serialNumber());
    return parts.join(QStringLiteral(", "));
}
} // namespace

QList<Entry> systemPorts()
{
    QList<Entry> list;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        list.append({ info.portName(), describe(info), info.hasVendorIdentifier() });
    return list;
}

QList<Entry> ports()
{
    QList<Entry> list = systemPorts();
    list.append({ SimName, QStringLiteral("Встроенный имитатор терминала"), false });
    return list;
}

QString defaultPortName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM1");
#else
    // The first port with a vendor identifier is returned, in the system's order.
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        if (info.hasVendorIdentifier())
            return info.portName();
    }
    return QStringLiteral("ttyS0");
#endif
}

} // namespace PortCatalog
