#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

// Brings a pulled USB serial adapter back: it remembers which adapter the
// port was (maker, product, serial number) and, once the port is lost, looks
// for the same adapter among the system's ports every second. The system
// may give the adapter a new name (ttyUSB0 -> ttyUSB1). A port the system
// cannot tell by its adapter (a pseudo-terminal, a built-in port) can only
// come back under its own name.
class PortWatcher : public QObject
{
    Q_OBJECT
public:
    struct Identity
    {
        QString name;
        bool hasIds = false; // the system knows the adapter's USB identifiers
        quint16 vendor = 0;
        quint16 product = 0;
        QString manufacturer;
        QString serialNumber;

        // Same adapter: same maker, product and serial number.
        bool sameAdapter(const Identity &other) const;
    };
    using Lister = std::function<QList<Identity>()>;

    static constexpr int PollMs = 1000;

    explicit PortWatcher(QObject *parent = nullptr);

    // The ports the system lists now.
    static QList<Identity> systemPorts();
    Lister listPorts = systemPorts;
    // Whether a device path (/dev/pts/3) is there: the system does not list
    // pseudo-terminals.
    std::function<bool(const QString &path)> deviceExists;

    // Asks a port for the IMEI of the terminal on it (one read, as the
    // search does); empty when no terminal answers.
    std::function<QString(const QString &portName)> imeiAt;
    // The terminal that was on the port: while the port is lost, each port
    // that appears is asked once whether this terminal answers there. Empty:
    // the terminal is not known, and only the port itself can come back.
    void setTerminal(const QString &imei) { m_imei = imei; }

    // The port opened: remember its adapter, or only its name when the
    // system knows no USB identifiers for it.
    void watch(const QString &portName);
    // The port was lost: start looking for its adapter.
    void portLost();
    void stop() { m_poll.stop(); }
    bool isLooking() const { return m_poll.isActive(); }
    // One look; emits returned() when the adapter is back.
    void poll();

signals:
    void returned(const QString &portName);

private:
    bool isBack(const Identity &listed) const;
    // A port that appeared since the loss where the terminal answers.
    QString terminalMovedTo(const QList<Identity> &ports);

    Identity m_adapter;
    QString m_name;
    QString m_imei;
    QSet<QString> m_asked; // ports there at the loss, or asked since
    QTimer m_poll;
};
