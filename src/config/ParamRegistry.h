#pragma once

#include <QByteArray>

#include <QList>

#include <functional>

class Parameter;

// What every parameter object of one terminal shares: the transaction it
// talks through and the list it joins when it is created.
class ParamRegistry
{
public:
    using TransactFn = std::function<QByteArray(const QByteArray &)>;

    explicit ParamRegistry(TransactFn transact = {})
        : TransactProc(std::move(transact))
    {
    }
    ParamRegistry(const ParamRegistry &) = delete;
    ParamRegistry &operator=(const ParamRegistry &) = delete;

    // Empty until set: the objects then get no answer, as from a silent terminal.
    TransactFn TransactProc;
    // Every object once, in order of construction; the list does not own them.
    QList<Parameter *> ParamList;

    QByteArray transact(const QByteArray &request) const { return TransactProc ? TransactProc(request) : QByteArray(); }
};
