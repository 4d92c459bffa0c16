/*
 * Looks for the terminal over several ports and rates with one PortProbe, and keeps every probe in
 * a Report. autoCandidates reads the --port text, while systemCandidates and ratesFrom give the
 * default ports and rates. scan takes the rates in turn and tries each candidate port at every
 * rate. It skips ports already settled and stops after the first rate at which a terminal
 * answered. onProbe sees each result as it comes and can end the scan early.
 */
#include "PortScan.h"

#include "BaudRates.h"
#include "PortCatalog.h"

#include <QSet>

#include <algorithm>

namespace {
const QString AutoWord = QStringLiteral("auto");
} // namespace

QList<ProbeResult> PortScan::Report::found() const
{
    QList<ProbeResult> list;
    for (const ProbeResult &r : tried)
        if (r.found())
            list.append(r);
    return list;
}

QString PortScan::Report::triedText(const QString &indent) const
{
    // An empty report still yields one line, so the reader sees that no port was tried.
    if (tried.isEmpty())
        return indent + QStringLiteral("no port to try");
    QStringList lines;
    for (const ProbeResult &r : tried)
        lines << indent + r.line();
    return lines.join(QLatin1Char('\n'));
}

std::optional<QStringList> PortScan::autoCandidates(const QString &portOption)
{
    // Plain "auto" gives an empty list, meaning the system's ports; any other text without the
    // "auto:" prefix is a port name of its own.
    if (portOption == AutoWord)
        return QStringList();
    if (!portOption.startsWith(AutoWord + QLatin1Char(':')))
        return std::nullopt;
    QStringList names;
    // Parts are trimmed, and empty or repeated ones are dropped in order: "auto: COM3, ,COM3,COM4"
    // gives COM3 and COM4, and a bare "auto:" gives an empty list like plain "auto".
    for (const QString &part : portOption.mid(AutoWord.size() + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QString name = part.trimmed(); !name.isEmpty() && !names.contains(name))
            names.append(name);
    return names;
}

QList<PortScan::Candidate> PortScan::systemCandidates()
{
    QList<PortCatalog::Entry> ports = PortCatalog::systemPorts();
    // The comparator only moves USB entries ahead of the others, and stable_sort keeps the
    // system's order within each kind.
    std::stable_sort(ports.begin(), ports.end(), [](const auto &a, const auto &b) { return a.usb && !b.usb; });
    QList<Candidate> list;
    for (const PortCatalog::Entry &e : ports)
        list.append({ e.name, e.description });
    return list;
}

QList<qint32> PortScan::ratesFrom(qint32 stored)
{
    // The stored rate comes first even when it is below Default or absent from the table. The
    // table is then walked from its end, skipping the stored rate and anything below Default, so
    // no rate appears twice.
    QList<qint32> rates { stored };
    const auto &table = BaudRates::table();
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (*it != stored && *it >= BaudRates::Default)
            rates.append(*it);
    return rates;
}

PortScan::PortScan(PortProbe &probe)
    : m_probe(probe)
{
}

PortScan::Report PortScan::scan(const QStringList &named, const QList<qint32> &rates)
{
    // With no named ports the lister supplies them, once for the whole scan.
    QStringList ports = named;
    if (ports.isEmpty())
        for (const Candidate &c : listPorts())
            ports.append(c.name);

    Report report;
    // Silent and Noise ports are asked again at the next rate; ports in this set are not.
    QSet<QString> settled; // answered, busy or not opened
    for (qint32 rate : rates) {
        bool answered = false;
        for (const QString &port : std::as_const(ports)) {
            if (settled.contains(port))
                continue;
            const ProbeResult result = m_probe.probe(port, rate);
            report.tried.append(result);
            if (result.answer != ProbeResult::Answer::Silent && result.answer != ProbeResult::Answer::Noise)
                settled.insert(port);
            answered = answered || result.found();
            // A false return ends the scan at once; the report keeps every probe up to and
            // including this one.
            if (onProbe && !onProbe(result))
                return report;
        }
        // With no ports at all, settled and ports are both empty, so the loop ends after the first
        // rate with an empty report.
        if (answered || settled.size() == ports.size())
            break;
    }
    return report;
}
