#pragma once

#include <QString>

#include <functional>
#include <optional>

// How a batch knows that a terminal is there and that it has gone: the seam
// where finding the terminal's port plugs in. The waits run until their
// terminal shows (or goes) or stop() holds, whichever comes first.
class TerminalWaiter
{
public:
    using StopFn = std::function<bool()>;

    virtual ~TerminalWaiter() = default;

    // Until a terminal answers: the name of the port it answers on, which
    // the link then uses; nothing when stopped first.
    virtual std::optional<QString> waitForTerminal(const StopFn &stop) = 0;
    // Until the terminal with this IMEI no longer answers; another IMEI
    // answering counts as gone too (swapped in between two polls), unless
    // imei is empty (the terminal never told it). False when stopped first.
    virtual bool waitUntilGone(const QString &imei, const StopFn &stop) = 0;
};
