#pragma once

#include "PortWatcher.h"
#include "link/Port.h"

#include <QObject>

#include <functional>
#include <memory>

class Link;
class XmlStore;

// The window's serial port: made and opened at start-up, through the setup
// dialog, until it opens or the user gives up; chosen again through the same
// dialog whenever the user asks; wired to the link's frame receiver; stored
// in "Setup" each time it opens; reopened when a pulled USB adapter comes
// back, under whatever name the system gives it then.
class PortController : public QObject
{
    Q_OBJECT
public:
    // What opening the port asks of the outside world, replaceable by tests.
    struct Hooks
    {
        // The port for a name ("sim" or a serial port).
        std::function<std::unique_ptr<Port>(const QString &name)> makePort;
        // Shows the setup dialog; true when "OK" put the choices into settings.
        std::function<bool(Port::Settings &settings, const QString &problem)> setupDialog;
        // The message box of the port loop, saying why the port did not
        // open; true for Yes (end the program).
        std::function<bool(const QString &problem)> askQuit;
    };

    // hooks: read when start-up opens the port, so they may change until then.
    PortController(Link &link, const Hooks &hooks, QObject *parent = nullptr);
    ~PortController() override;

    Port *port() const { return m_port.get(); }
    PortWatcher &watcher() { return m_watcher; }
    bool isOpen() const { return m_port && m_port->isOpen(); }

    // Offers settings in the setup dialog and opens the port, again and
    // again until it opens (true) or the user chooses to end the program
    // (false). Each opening is stored in store, which the caller holds open.
    bool openAtStartup(const Port::Settings &settings, XmlStore &store);
    // The user's choice of port while the program runs: the setup dialog,
    // then the old port closed and the chosen one opened, the dialog again
    // with the reason while it does not open. Cancel keeps the old port,
    // reopened if it had been closed for a failed choice. True when a port
    // chosen in the dialog is open.
    bool choosePort(XmlStore &store);
    // Closes the port the user gave up on; it stays closed until chosen again.
    void close();

signals:
    // A new port object took the place of the old one.
    void portChanged(Port *port);
    // The port's device went away; the port is closed.
    void lost(const QString &portName, const QString &reason);
    // The adapter came back and the port is open again.
    void returned(const QString &portName);
    // The port the user chose is open.
    void opened(const QString &portName);

private:
    bool openWithDialog(XmlStore &store);
    // Closes the present port and opens one with settings, replacing the
    // port object when the kind of port changes.
    bool reopenAs(const Port::Settings &settings);
    void adopt(std::unique_ptr<Port> port);
    void onLost(const QString &reason);
    void reopen(const QString &portName);

    Link &m_link;
    const Hooks &m_hooks;
    std::unique_ptr<Port> m_port;
    PortWatcher m_watcher;
    QString m_problem; // why the last opening failed, for the setup dialog
};
