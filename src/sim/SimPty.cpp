/*
 * Opens a pseudo-terminal pair, keeps the slave end open itself, and watches the master end with a
 * QSocketNotifier. What a client writes to the slave is read in onReadable and, by role, handed to
 * the SimHost that wraps the SimTerminal, answered with a random burst, or dropped. The host's
 * output comes back through the lambda given to m_host, and write() puts it on the master.
 * unplug() stops the host and closes both ends; plugIn() reopens at the baud rate the last open()
 * stored. open() does not close earlier descriptors, so it is called on a fresh object or after
 * unplug().
 */
#include "SimPty.h"

#include "SimLog.h"
#include "SimTerminal.h"

#include <QSocketNotifier>

#include <array>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
const std::array<std::pair<SimPty::Role, const char *>, 3> RoleNames { {
    { SimPty::Role::Terminal, "terminal" },
    { SimPty::Role::Silent, "silent" },
    { SimPty::Role::Noise, "noise" },
} };
// Bytes a line at the wrong rate makes of a request: never a preamble's 0D.
constexpr int NoiseBytes = 6;
// ORed into every noise byte, so each byte lies from 0x80 to 0xFF.
constexpr quint8 NoiseHighBit = 0x80;
} // namespace

SimPty::SimPty(SimTerminal &terminal, Role role, QObject *parent)
    : QObject(parent)
    , m_role(role)
    , m_host(terminal, [this](const QByteArray &bytes) { write(bytes); })
{
}

SimPty::~SimPty()
{
    unplug();
}

std::optional<SimPty::Role> SimPty::roleNamed(const QString &word)
{
    // Names must match exactly, case included; roleName() reads the same table the other way and
    // returns an empty string for a role it does not list.
    for (const auto &[role, name] : RoleNames)
        if (word == QLatin1String(name))
            return role;
    return std::nullopt;
}

QString SimPty::roleName(Role role)
{
    for (const auto &[r, name] : RoleNames)
        if (r == role)
            return QString::fromLatin1(name);
    return {};
}

void SimPty::unplug()
{
    m_host.stop();
    // The notifier is deleted before the descriptor it watches is closed.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}

bool SimPty::plugIn()
{
    unplug();
    return open(m_baudRate);
}

bool SimPty::fail(const QString &what)
{
    // Reads errno, so it is called straight after the failing call; descriptors opened before the
    // failure stay set for unplug() or the destructor to close.
    m_error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool SimPty::open(qint32 baudRate)
{
    m_baudRate = baudRate;
    // Non-blocking: the read loop ends on EAGAIN, and write() learns when the buffer is full.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return fail(QStringLiteral("posix_openpt"));
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return fail(QStringLiteral("grantpt/unlockpt"));
    const char *name = ::ptsname(m_master);
    if (!name)
        return fail(QStringLiteral("ptsname"));
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        return fail(m_slavePath);
    // A raw line until a client sets its own: no echo, no line editing.
    termios tio {};
    // If the attributes cannot be read, the slave keeps the system's defaults.
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimPty::onReadable);
    m_host.setBaudRate(baudRate);
    // Silent and Noise ptys never start the host.
    if (m_role == Role::Terminal)
        m_host.start();
    return true;
}

void SimPty::onReadable()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            // Noise answers once for each successful read of up to 512 bytes, however many
            // requests that read holds.
            if (m_role == Role::Terminal)
                m_host.fromProgram(QByteArray(buffer, qsizetype(n)));
            else if (m_role == Role::Noise)
                answerWithNoise();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: all read
    }
}

void SimPty::answerWithNoise()
{
    QByteArray bytes(NoiseBytes, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(NoiseHighBit | m_noise.bounded(NoiseHighBit));
    write(bytes);
}

void SimPty::write(const QByteArray &bytes)
{
    if (m_master < 0)
        return; // unplugged: what the terminal says goes nowhere
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Nobody reads the line and its buffer is full: what has not been
            // read is stale, so it goes, as on a line without a listener.
            qCDebug(lcSim) << "pty full, dropping unread output";
            ::tcflush(m_slave, TCIFLUSH);
            const ssize_t again = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            // Only one retry: if it also fails, the rest of bytes is lost.
            if (again <= 0)
                return;
            done += again;
        }
    }
}
