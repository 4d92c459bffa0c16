#pragma once

#include "link/WorkMode.h"

#include <QObject>
#include <QTimer>

#include <functional>

class Link;
class NmeaPanel;
class Port;
class TerminalView;

// Keeps the terminal in the work mode of the page the user looks at. The
// mode follows a page change at once and the frame receiver takes the port
// back at once; 100 ms later (once for several quick changes) the mode
// command goes out and the port goes to whoever the mode calls for: the
// frame receiver, or in the pass-through modes the modem or the navigation
// receiver view.
class WorkModeRouter : public QObject
{
    Q_OBJECT
public:
    static constexpr int ModeDelayMs = 100;

    WorkModeRouter(
        Link &link, TerminalView &modemView, TerminalView &navigationView, NmeaPanel &nmeaPanel, QObject *parent = nullptr);

    // Pages in the order of the main window's tabs: configuration, modem,
    // navigation receiver, then testing and sensors, which share the test mode.
    static WorkMode modeForPage(int page);

    // The port to hand around; the views type to it while they hold it.
    void setPort(Port *port);
    // Sends the mode command; true when the terminal confirmed the mode.
    bool sendMode(WorkMode mode);

    // Why the port did not reopen for the modem view, for the user.
    std::function<void(const QString &text)> showError;

public slots:
    // A page is about to be shown.
    void selectPage(int page);

private:
    void applyMode();
    void routePort();

    Link &m_link;
    TerminalView &m_modemView;
    TerminalView &m_navigationView;
    NmeaPanel &m_nmeaPanel;
    Port *m_port = nullptr;
    QTimer m_modeTimer;
};
