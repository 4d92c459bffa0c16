#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class Port;
class Pump;

// What one port said when asked, once, for the terminal's hardware version.
struct ProbeResult
{
    enum class Answer {
        Terminal, // the hardware version came back
        Silent, // nothing came back
        Noise, // bytes came back, but no frame of the terminal
        Busy, // another program holds the port; nothing was sent
        NotOpened, // the port would not open; nothing was sent
    };

    QString port;
    qint32 baudRate = 0;
    Answer answer = Answer::Silent;
    QString hardware; // the hardware version, when a terminal answered
    QString imei; // the IMEI, when the terminal gave it too
    QString detail; // who holds a busy port, why a port did not open

    bool found() const { return answer == Answer::Terminal; }
    // "terminal", "silent", "noise", "busy", "not opened": the word the
    // command line prints.
    static QString word(Answer answer);
    // One line for a person: "/dev/ttyUSB0 9600: terminal, hardware 2.1, IMEI 86…".
    QString line() const;
};

// Asks one port at one rate whether a terminal is there: opens it, sends one
// parameter read through the link's ordinary transaction with a short bound,
// and closes it. A read changes nothing on the terminal, and a port another
// program holds is left alone.
class PortProbe
{
public:
    using PortFactory = std::function<std::shared_ptr<Port>(const QString &name)>;
    // Who holds a port by its lock file; empty when nobody does.
    using LockHolder = std::function<QString(const QString &name)>;

    // How long the probe waits for the reply beyond the time the line
    // itself needs at the rate: a terminal answers a read at once.
    static constexpr int ReplyWaitMs = 600;

    PortProbe(Pump &pump, PortFactory makePort);

    LockHolder lockHolder;
    // The IMEI's read code: when not 0 and a terminal answered, one more read
    // asks for its IMEI, which tells one terminal from another.
    quint8 imeiCode = 0;

    ProbeResult probe(const QString &name, qint32 baudRate);

    // Polls of the link's wait for one frame's reply at a rate.
    static int pollsAt(qint32 baudRate);

private:
    Pump &m_pump;
    PortFactory m_makePort;
};
