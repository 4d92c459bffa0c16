#pragma once

#include "PortProbe.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finds the terminal by itself: probes the candidate ports, one rate after
// the other, and says which answered. The candidates are the system's ports,
// USB serial adapters first, or the ports the user named; a pseudo-terminal
// or "sim" is probed only when named, as the system does not list them.
class PortScan
{
public:
    struct Candidate
    {
        QString name;
        QString description;
    };
    using Lister = std::function<QList<Candidate>()>;

    struct Report
    {
        QList<ProbeResult> tried; // every probe, in order

        QList<ProbeResult> found() const;
        // One line a probe, for a person reading why nothing was taken (no
        // line break after the last).
        QString triedText(const QString &indent = QStringLiteral("  ")) const;
    };

    // "auto" and "auto:PORT,PORT...", as --port gives them: nothing when the
    // text names a port of its own; the named candidates otherwise (none
    // for plain "auto": the system's ports).
    static std::optional<QStringList> autoCandidates(const QString &portOption);
    // The system's ports, USB serial adapters first, each kind in the
    // system's order.
    static QList<Candidate> systemCandidates();
    // The stored rate first, then the other rates of the setup dialog from
    // the fastest down to 9600. A slower rate costs seconds a port to ask
    // and is tried only when stored (or named on the command line).
    static QList<qint32> ratesFrom(qint32 stored);

    explicit PortScan(PortProbe &probe);

    Lister listPorts = systemCandidates;
    // Hears each probe as it ends (the window shows progress with it);
    // false stops the scan.
    std::function<bool(const ProbeResult &)> onProbe;

    // Probes named candidates, or the listed ones when none is named, at each
    // rate in turn. A rate where a terminal answered is the last one tried:
    // the ports that stayed silent there were asked once at it, and a second
    // terminal would have answered too. A port that answered, is busy or did
    // not open is not asked again.
    Report scan(const QStringList &named, const QList<qint32> &rates);

private:
    PortProbe &m_probe;
};
