#pragma once

#include <QByteArray>

#include <QList>

#include <functional>

class Parameter;

// What every parameter object of one terminal shares: the transaction it
// talks through and the list it joins when it is created.
class ParameterRegistry
{
public:
    using TransactFn = std::function<QByteArray(const QByteArray &)>;

    // An empty transaction gives every request no answer, as from a silent
    // terminal.
    explicit ParameterRegistry(TransactFn transact = {})
        : m_transact(std::move(transact))
    {
    }
    ParameterRegistry(const ParameterRegistry &) = delete;
    ParameterRegistry &operator=(const ParameterRegistry &) = delete;

    QByteArray transact(const QByteArray &request) const { return m_transact ? m_transact(request) : QByteArray(); }

    // Every living object once, in order of construction; the list does not own them.
    const QList<Parameter *> &parameters() const { return m_parameters; }
    int parameterCount() const { return static_cast<int>(m_parameters.size()); }

private:
    friend class Parameter; // objects join when built and leave when destroyed

    TransactFn m_transact;
    QList<Parameter *> m_parameters;
};
