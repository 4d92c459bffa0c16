#pragma once

#include "ConnectLink.h"
#include "ScriptedPort.h"
#include "ScriptedSim.h"
#include "VirtualPump.h"
#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/TerminalParams.h"
#include "link/Link.h"
#include "sim/SimTerminal.h"

#include <QProgressBar>

#include <optional>

// The configuration page against the simulated terminal on a virtual clock:
// the grid, its actions and the frames the program sends. Every question is
// answered No unless a test says otherwise.
struct SimConfigPage
{
    SimConfigPage()
    {
        connectLink(link, port);
        grid.resize(760, 1500);
        actions.confirm = [this](const QString &question) {
            questions << question;
            return answer;
        };
        actions.showError = [this](const QString &text) { errors << text; };
    }

    // The request bodies sent since the last clear, as hex ("98 02 5F 00").
    QStringList bodies() const
    {
        QStringList list;
        for (const QByteArray &frame : port.written)
            list << QString::fromLatin1(frame.mid(4, frame.size() - 5).toHex(' ').toUpper());
        return list;
    }

    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    SimTerminal sim;
    ScriptedSim host { pump, port, sim };
    TerminalParams params { nullptr, [this](const QByteArray &r) { return link.exchange(r); } };
    ConfigGrid grid;
    QProgressBar bar;
    ConfigActions actions { params, grid, &bar };
    QStringList questions;
    bool answer = false;
    QStringList errors;
};
