#pragma once

#include "CliOptions.h"
#include "CliSession.h"
#include "link/PortScan.h"

#include <QTextStream>

#include <functional>
#include <memory>

class Port;
class Pump;

// What a command works with: the resolved options, the console and, opened
// on first use, the session with the terminal.
class CliContext
{
public:
    using PortFactory = std::function<std::shared_ptr<Port>(const QString &name)>;

    CliContext(
        Pump &pump, PortFactory portFactory, const CliOptions &options, QTextStream &out, QTextStream &err, QTextStream &in);

    Pump &pump() { return m_pump; }
    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }
    QTextStream &in() { return m_in; }

    // The port; for --port auto, the one where the terminal answered once
    // session() has found it.
    QString portName() const { return m_portName; }
    qint32 baudRate() const { return m_baudRate; }
    QString messagesFile() const { return m_messagesFile; }
    QString settingsFile() const { return m_settingsFile; }

    // Opens the port on first use, after finding it for --port auto; raises
    // CliError when it cannot.
    CliSession &session();
    // The candidates --port auto:PORT,... named; nothing without auto (and
    // an empty list for plain auto: the system's ports).
    const std::optional<QStringList> &autoCandidates() const { return m_autoCandidates; }
    // Probes the named ports, or the system's when none is named: at the
    // --baud rate alone when given, else the stored rate first and then the
    // other rates.
    PortScan::Report scanPorts(const QStringList &named);
    // Why the port went away under the command; empty while it is there or was never opened.
    QString portLostReason() const { return m_session ? m_session->lostReason() : QString(); }

    // The signal by which the user asked the tool to stop (Ctrl+C: SIGINT,
    // or SIGTERM); 0 until then.
    std::function<int()> stopSignal = [] { return 0; };
    bool interrupted() const { return stopSignal() != 0; }
    // Once a stop is asked, the session starts no more requests; false for a
    // command that ends its own way on a stop (it still has to send).
    bool holdRequestsOnStop = true;
    // Hears the session's stop report whenever it changes.
    std::function<void(const QString &)> onStopReport;
    // The message for a command cut short by a stop: how far it got and
    // what the terminal holds.
    QString stopMessage() const;

    // A line on stderr, at once.
    void note(const QString &line);

    enum class WaitEnd { Done, TimedOut, Interrupted, PortLost };
    // Lets the line run (received frames reach their handlers) for up to ms,
    // or without end when ms is negative, until done() holds, the user asks
    // to stop or the port goes away, whichever comes first.
    WaitEnd wait(qint64 ms, const std::function<bool()> &done);

private:
    void findTerminal();

    Pump &m_pump;
    PortFactory m_portFactory;
    QTextStream &m_out;
    QTextStream &m_err;
    QTextStream &m_in;
    QString m_portName;
    qint32 m_baudRate;
    bool m_baudGiven;
    std::optional<QStringList> m_autoCandidates;
    QString m_messagesFile;
    QString m_settingsFile;
    std::unique_ptr<CliSession> m_session;
};
