#pragma once

#include "link/Link.h"
#include "link/Port.h"

#include <QObject>

#include <functional>

#include <memory>

class Pump;

// "the terminal did not answer WHAT", or that it refused it and how often,
// as the link's report of an unanswered request has it.
QString unansweredText(const Link::TransactionReport &report, const QString &what);

// The open line to one terminal: the port and the link on it. Requests go
// through the link, whose report tells a request nobody answered from an
// answer without data.
class CliSession
{
public:
    CliSession(Pump &pump, std::shared_ptr<Port> port);
    ~CliSession();
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    // Opens the port at the given speed; raises CliError when it cannot.
    void open(qint32 baudRate);

    Link &link() { return m_link; }
    Port &port() { return *m_port; }

    // Opens the port again after it went away (the adapter is back); true
    // when it is open.
    bool reopen();

    // Empty while the port is there; why it went away otherwise.
    QString lostReason() const { return m_lostReason; }

    // From the moment held() holds no request starts: a stop of the tool
    // takes effect between requests, never inside one.
    void holdRequestsWhen(std::function<bool()> held) { m_held = std::move(held); }
    // What the terminal holds should the tool stop now, as the running
    // command tells it; by default nothing was changed.
    void setStopState(const QString &text);
    // How far the command got and what the terminal holds.
    QString stopReport() const;
    // Hears every new stopReport(), for a stop that cannot wait to ask.
    std::function<void(const QString &)> onStopReport;

private:
    static constexpr int DrainMs = 50;

    Link m_link;
    std::shared_ptr<Port> m_port; // shared: a test keeps its port to look at the traffic
    QMetaObject::Connection m_lost;
    QString m_lostReason;
    std::function<bool()> m_held;
    int m_requests = 0; // requests started
    QString m_stopState = QStringLiteral("nothing on the terminal was changed");
};
