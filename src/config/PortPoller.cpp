/*
 * Polls the link's port for terminals with single-byte reads of one frame each, resting a fixed
 * interval between polls. waitForTerminal treats an answer to the hardware version's read as a
 * terminal being present and returns the port's name. waitUntilGone reads the IMEI and reports the
 * terminal gone after enough silences in a row or a different IMEI. A stop is checked around every
 * wait, so either loop ends within one interval.
 */
#include "PortPoller.h"

#include "ParamDecl.h"
#include "Win1251.h"
#include "link/Link.h"
#include "link/Port.h"
#include "link/Pump.h"

PortPoller::PortPoller(Link &link)
    : m_link(link)
{
}

std::optional<QByteArray> PortPoller::ask(quint8 code)
{
    Port *port = m_link.port();
    // After a successful reopen, the port is fetched from the link again so the check below sees
    // it as it now is.
    if ((!port || !port->isOpen()) && reopen && reopen())
        port = m_link.port();
    if (!port || !port->isOpen())
        return std::nullopt;
    return m_link.exchange(QByteArray(1, static_cast<char>(code)), {}, Link::Patience { .frames = 1 });
}

bool PortPoller::rest(const StopFn &stop)
{
    if (stop())
        return false;
    // Stop is checked before and after the wait, so a stop raised during the interval ends the
    // caller's loop without one more poll.
    m_link.pump().waitEvents(IntervalMs, stop);
    return !stop();
}

std::optional<QString> PortPoller::waitForTerminal(const StopFn &stop)
{
    while (!stop()) {
        if (ask(ParamDecls::of(ParamId::HardwareVersion).readCode))
            return m_link.port()->settings().name;
        if (!rest(stop))
            break;
    }
    return std::nullopt;
}

bool PortPoller::waitUntilGone(const QString &imei, const StopFn &stop)
{
    int silences = 0;
    // Each poll follows a rest, so the first IMEI read comes one interval after the call.
    while (rest(stop)) {
        const std::optional<QByteArray> answer = ask(ParamDecls::of(ParamId::Imei).readCode);
        if (!answer)
            ++silences;
        else
            silences = 0;
        // An empty IMEI turns off the comparison, leaving only silences. Silence, answer, silence
        // gives a count of 1, 0, 1, so the terminal is never reported gone.
        const bool swapped = answer && !imei.isEmpty() && Win1251::decode(*answer) != imei;
        if (silences >= SilencesForGone || swapped)
            return true;
    }
    return false;
}
