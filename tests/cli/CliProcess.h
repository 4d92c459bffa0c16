#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// What one run of the taviron-cli executable left behind.
struct CliRun
{
    int status = -1; // the exit code; -1 when it crashed or did not finish
    QString out;
    QString err; // without the link's frame trace
    QStringList sent; // request bodies in hex, as written ("7a 01 01", "f3")

    // The command code of every request, in order.
    QList<quint8> sentCodes() const;
};

// The taviron-cli executable as a user runs it, on a real serial port, with the
// link's debug output turned on: its trace is the only way to see from outside
// which frames the tool put on the line.
class CliProcess
{
public:
    // program: the executable; settings: the settings file every run keeps.
    CliProcess(const QString &program, const QString &settings);

    // The port every run opens, and its speed.
    void setPort(const QString &port, const QString &baud);

    // Starts a run and leaves it running, for a test that acts on the process
    // meanwhile (a signal); finish() collects it.
    std::unique_ptr<QProcess> start(const QStringList &command) const;
    // stdinText is what the user types; the input ends after it.
    static CliRun finish(QProcess &process, const QByteArray &stdinText = {});
    CliRun run(const QStringList &command, const QByteArray &stdinText = {}) const;

private:
    QString m_program;
    QString m_settings;
    QString m_port;
    QString m_baud;
};
