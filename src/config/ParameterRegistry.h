#pragma once

#include <QByteArray>

#include <QList>

#include <functional>
#include <optional>

class Parameter;

// What every parameter object of one terminal shares: the transaction it
// talks through and the list it joins when it is created.
class ParameterRegistry
{
public:
    // The reply's payload, or nothing when no valid reply came (silence, a
    // negative reply, a lost port).
    using TransactFn = std::function<std::optional<QByteArray>(const QByteArray &)>;

    // An empty transaction gives every request no answer, as from a silent
    // terminal.
    explicit ParameterRegistry(TransactFn transact = {})
        : m_transact(std::move(transact))
    {
    }
    ParameterRegistry(const ParameterRegistry &) = delete;
    ParameterRegistry &operator=(const ParameterRegistry &) = delete;

    std::optional<QByteArray> transact(const QByteArray &request)
    {
        std::optional<QByteArray> reply = m_transact ? m_transact(request) : std::nullopt;
        if (!reply)
            ++m_unanswered;
        return reply;
    }
    // Requests that got no valid answer so far: a sequence compares it
    // before and after a step to stop at the first silence.
    int unansweredCount() const { return m_unanswered; }

    // Every living object once, in order of construction; the list does not own them.
    const QList<Parameter *> &parameters() const { return m_parameters; }
    int parameterCount() const { return static_cast<int>(m_parameters.size()); }

private:
    friend class Parameter; // objects join when built and leave when destroyed

    TransactFn m_transact;
    int m_unanswered = 0;
    QList<Parameter *> m_parameters;
};
