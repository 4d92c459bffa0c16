/*
 * Finds which live process holds a serial port by its lock file. holder derives the lock file's
 * name from the port name, checks each folder in order, and reads the process id from the file's
 * first line. Lock files whose id does not parse, is not positive or has no /proc entry are passed
 * over. The name is taken from /proc/<pid>/comm, or else from the lock file's second line.
 */
#include "PortLock.h"

#include <QDir>
#include <QFile>

namespace PortLock {

namespace {
const QString DevicePrefix = QStringLiteral("/dev/");

// "/dev/pts/3" locks as "LCK..pts_3", "ttyUSB0" and "/dev/ttyUSB0" as "LCK..ttyUSB0".
QString lockFileName(QString portName)
{
    if (portName.startsWith(DevicePrefix))
        portName.remove(0, DevicePrefix.size());
    portName.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + portName;
}

QString lineOf(const QString &fileName, int line = 0)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only the first 4096 bytes are read; asking for a line past the end gives an empty string
    // through value().
    return QString::fromLocal8Bit(f.read(4096)).split(QLatin1Char('\n')).value(line).trimmed();
}
} // namespace

QStringList lockFolders()
{
    return { QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"), QDir::tempPath(), QStringLiteral("/var/tmp"), QStringLiteral("/var/lock/lockdev"),
        QStringLiteral("/run/lock") };
}

QString holder(const QString &portName, const QStringList &folders)
{
    const QString name = lockFileName(portName);
    for (const QString &folder : folders) {
        const QString lockFile = QDir(folder).filePath(name);
        if (!QFile::exists(lockFile))
            continue;
        bool ok = false;
        // The whole first line, trimmed, must be a number; a lock file with anything else there is
        // skipped.
        const qint64 pid = lineOf(lockFile).toLongLong(&ok);
        const QString process = QStringLiteral("/proc/%1").arg(pid);
        // A lock left by a process that has ended holds nothing.
        if (!ok || pid <= 0 || !QFile::exists(process))
            continue;
        QString program = lineOf(process + QStringLiteral("/comm"));
        if (program.isEmpty())
            program = lineOf(lockFile, 1); // QLockFile writes the program's name second
        // When no program name is found, the result is "PID 1234" alone; the first folder with a
        // live holder decides.
        return program.isEmpty() ? QStringLiteral("PID %1").arg(pid) : QStringLiteral("%1 (PID %2)").arg(program).arg(pid);
    }
    return {};
}

} // namespace PortLock
