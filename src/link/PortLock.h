#pragma once

#include <QString>
#include <QStringList>

// Who holds a serial port. QSerialPort, like the UUCP tools before it, locks
// a port with a file "LCK..<name>" in a lock folder whose first line is the
// holder's process id; a port busy that way can name the program holding it.
namespace PortLock {

// The folders QSerialPort looks in, in its order.
QStringList lockFolders();

// "taviron-cli (PID 1234)" for the live process that holds the lock file of
// the port (a name such as "ttyUSB0" or a device path); empty when there is
// no lock file or its process is gone.
QString holder(const QString &portName, const QStringList &folders = lockFolders());

} // namespace PortLock
