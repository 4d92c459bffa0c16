#pragma once

#include "ScriptedPort.h"
#include "VirtualPump.h"
#include "link/Link.h"

#include <QHash>
#include <QList>

#include <optional>

// A terminal that keeps parameter payloads by read code: it answers a read
// with the payload it holds (or stays silent when it holds none), takes a
// write into its store and confirms it. Every request body is recorded.
class FakeTerminal
{
public:
    FakeTerminal();

    // Nothing when the terminal gave no valid reply.
    std::optional<QByteArray> transact(const QByteArray &request) { return link.exchange(request); }
    // The request bodies in order, as hex ("01", "98 02 5A 00").
    QStringList requestsHex() const;

    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    QHash<quint8, QByteArray> values;
    QList<QByteArray> requests;
    bool silent = false;
};

QByteArray hex(const char *spaced);
