#pragma once

#include "SimHost.h"

#include <QObject>
#include <QRandomGenerator>
#include <QString>

#include <optional>

class QSocketNotifier;
class SimTerminal;

// Serves the simulated terminal on a pseudo-terminal: any serial program can
// open slavePath() (/dev/pts/N) as if it were the terminal's COM port. Other
// roles play what a search for the terminal meets on a port that is not it.
class SimPty : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        Terminal, // the simulated terminal
        Silent, // takes every byte and never answers, as an idle port does
        Noise, // answers every request with bytes that never form a frame
    };

    SimPty(SimTerminal &terminal, Role role = Role::Terminal, QObject *parent = nullptr);
    ~SimPty() override;

    // Creates the pty and starts serving; false with errorString() on failure.
    bool open(qint32 baudRate);
    // The device goes away as a pulled cable takes it: the pty is closed, and
    // a program holding it sees the line fail.
    void unplug();
    // Comes back on a new pty, whose name the system chooses (the old one
    // when the program has let it go); false with errorString() on failure.
    bool plugIn();

    Role role() const { return m_role; }
    QString slavePath() const { return m_slavePath; }
    QString errorString() const { return m_error; }

    // "terminal", "silent", "noise"; nothing for another word.
    static std::optional<Role> roleNamed(const QString &word);
    static QString roleName(Role role);

private:
    void onReadable();
    void answerWithNoise();
    void write(const QByteArray &bytes);
    bool fail(const QString &what);

    Role m_role;
    SimHost m_host;
    QRandomGenerator m_noise { 7 };
    qint32 m_baudRate = 9600;
    int m_master = -1;
    // Held open so that the master never sees a hang-up between two clients.
    int m_slave = -1;
    QSocketNotifier *m_notifier = nullptr;
    QString m_slavePath;
    QString m_error;
};
