/*
 * Turns a failed port open into a message a user can act on. classify() first asks PortLock
 * whether a program holds the port's lock. It then matches the system error text against English
 * phrases and against the local wording of errno values. On non-Windows systems it falls back on
 * checking the device file itself. explain() picks a sentence for the resulting kind and appends
 * the system's own text.
 */
#include "PortProblem.h"

#include "link/PortLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <cerrno>

namespace PortProblem {

namespace {
QString deviceLocation(const QString &portName)
{
    // A name containing a path separator is used as given. A bare name is resolved to its device
    // path through QSerialPortInfo.
    if (portName.contains(QLatin1Char('/')) || portName.contains(QLatin1Char('\\')))
        return portName;
    return QSerialPortInfo(portName).systemLocation();
}

// The words are English; the system's text may come in the user's
// language, so each word also stands for its translation.
bool mentions(const QString &text, std::initializer_list<const char *> words, std::initializer_list<int> errors = {})
{
    for (const char *w : words) {
        if (text.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    }
    for (int e : errors) {
        if (text.contains(qt_error_string(e), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// QSerialPort's own text for a lock file held by another program.
QString lockFailure()
{
    return QCoreApplication::translate("QSerialPort", "Permission error while locking the device");
}
} // namespace

Kind classify(const QString &portName, const QString &systemError)
{
    // A known lock holder decides the case before any text is read, so explain() can name that
    // program.
    if (!PortLock::holder(portName).isEmpty())
        return Kind::Busy;
    // A lock file or an exclusive open held by another program; QSerialPort
    // words the lock failure as a "permission error while locking".
    if (mentions(systemError, { "locking", "busy", "in use", "already open" }, { EBUSY })
        || systemError.contains(lockFailure(), Qt::CaseInsensitive))
        return Kind::Busy;
#ifdef Q_OS_WIN
    // Windows refuses a port another program has open as "access denied".
    if (mentions(systemError, { "access is denied", "access denied" }))
        return Kind::Busy;
#endif
    if (mentions(systemError, { "no such file", "not found", "cannot find", "does not exist" }, { ENOENT, ENODEV, ENXIO }))
        return Kind::Missing;
    if (mentions(systemError, { "permission", "not permitted" }, { EACCES, EPERM }))
        return Kind::NoPermission;
#ifndef Q_OS_WIN
    // With no recognised words, the device file decides. If it is absent, the port is Missing. If
    // it is present but not both readable and writable, the kind is NoPermission.
    const QFileInfo device(deviceLocation(portName));
    if (!device.exists())
        return Kind::Missing;
    if (!device.isWritable() || !device.isReadable())
        return Kind::NoPermission;
#else
    Q_UNUSED(portName);
#endif
    // An empty error text with a usable device is taken as Busy. Any other unmatched text is
    // Other.
    return systemError.isEmpty() ? Kind::Busy : Kind::Other;
}

QString explain(const QString &portName, const QString &systemError)
{
    QString text;
    switch (classify(portName, systemError)) {
    case Kind::Busy: {
        // Asked again so the sentence can name the holding program when PortLock knows it.
        const QString holder = PortLock::holder(portName);
        text = holder.isEmpty()
            ? QStringLiteral("Порт %1 занят: его уже открыла другая программа. Закройте её или выберите другой порт.")
                  .arg(portName)
            : QStringLiteral("Порт %1 занят: его держит %2. Закройте эту программу или выберите другой порт.")
                  .arg(portName, holder);
        break;
    }
    case Kind::Missing:
        text = QStringLiteral("Порта %1 нет в системе: проверьте, подключён ли адаптер, или выберите другой порт.").arg(portName);
        break;
    case Kind::NoPermission:
#ifdef Q_OS_WIN
        text = QStringLiteral("Нет прав на доступ к порту %1.").arg(portName);
#else
        text = QStringLiteral("Нет прав на доступ к порту %1. Добавьте пользователя в группу dialout "
                              "(sudo usermod -aG dialout $USER) и войдите в систему заново. Подробнее: раздел "
                              "\"Serial ports on Linux\" в README (/usr/share/doc/taviron-configurator/README.md).")
                   .arg(portName);
#endif
        break;
    case Kind::Other:
        // Returns at once because the system text is already the reason, so it is not appended a
        // second time in brackets.
        return QStringLiteral("Порт %1 не открылся: %2").arg(portName, systemError);
    }
    if (!systemError.isEmpty())
        text += QStringLiteral(" (%1)").arg(systemError);
    return text;
}

} // namespace PortProblem
