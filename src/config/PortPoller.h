#pragma once

#include "TerminalWaiter.h"

#include <QByteArray>

class Link;

// Waits for terminals on the link's port as it is: polls it with harmless
// reads, one frame each, at a bounded interval. A terminal is there when
// it answers the hardware version's read; it has gone when its IMEI's read
// goes unanswered twice in a row (one lost reply is no departure) or
// another IMEI answers. A closed port (a pulled adapter) has no terminal.
class PortPoller : public TerminalWaiter
{
public:
    static constexpr int IntervalMs = 500; // between two polls
    static constexpr int SilencesForGone = 2;

    explicit PortPoller(Link &link);

    std::optional<QString> waitForTerminal(const StopFn &stop) override;
    bool waitUntilGone(const QString &imei, const StopFn &stop) override;

    // Tries to open the port again when it is closed (the console's own
    // port); unset, someone else does (the window's port watcher).
    std::function<bool()> reopen;

private:
    // The reply to one frame of a one-byte read, or nothing.
    std::optional<QByteArray> ask(quint8 code);
    // The interval, cut short by a stop; false when stopped.
    bool rest(const StopFn &stop);

    Link &m_link;
};
