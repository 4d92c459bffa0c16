/*
 * Defines the ports command. Without --probe it prints the catalogue's ports as name, tab and
 * description. With --probe it scans the candidate ports through the context and folds the scan's
 * attempts, which can be several per port, into one compact JSON line per port, in the order the
 * ports were first tried.
 */
#include "PortsCommand.h"

#include "CliCommand.h"
#include "CliContext.h"
#include "CliError.h"
#include "link/PortCatalog.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace {

const QCommandLineOption ProbeOption(QStringLiteral("probe"),
    QStringLiteral("Ask each port whether a terminal is there (a read of the hardware version) and print one JSON "
                   "line a port: port, description, answer (terminal, silent, noise, busy, not opened), baud, the "
                   "rates tried, and the terminal's hardware version and IMEI when it answered."));

// What each port said in the end: its answer at the rate where a terminal
// answered, else at the last rate tried.
void printProbes(CliContext &ctx)
{
    // Descriptions come from the system's ports; a scanned port that is missing there gets an
    // empty description through QMap::value.
    QMap<QString, QString> descriptions;
    for (const PortCatalog::Entry &e : PortCatalog::systemPorts())
        descriptions.insert(e.name, e.description);
    const PortScan::Report report = ctx.scanPorts(ctx.autoCandidates().value_or(QStringList()));
    QStringList order;
    QMap<QString, ProbeResult> last;
    QMap<QString, QJsonArray> rates;
    // One pass over the attempts does three things: order keeps each port's first appearance,
    // rates collects every baud tried in sequence, and last is overwritten until it holds a found
    // result, which then stays. A port tried at 9600 (silent), 115200 (terminal) and then 57600
    // (silent) reports 115200.
    for (const ProbeResult &r : report.tried) {
        if (!order.contains(r.port))
            order.append(r.port);
        rates[r.port].append(r.baudRate);
        if (!last.value(r.port).found())
            last.insert(r.port, r);
    }
    for (const QString &port : std::as_const(order)) {
        // Every port in order was inserted into last in the loop above, so this lookup never adds
        // an empty entry.
        const ProbeResult &r = last[port];
        QJsonObject line {
            { QStringLiteral("port"), port },
            { QStringLiteral("description"), descriptions.value(port) },
            { QStringLiteral("answer"), ProbeResult::word(r.answer) },
            { QStringLiteral("baud"), r.baudRate },
            { QStringLiteral("rates"), rates[port] },
        };
        // Hardware and IMEI are added only for a port where a terminal answered.
        if (r.found()) {
            line.insert(QStringLiteral("hardware"), r.hardware);
            line.insert(QStringLiteral("imei"), r.imei);
        }
        if (!r.detail.isEmpty())
            line.insert(QStringLiteral("detail"), r.detail);
        // Flushed per port, so a reader on a pipe sees each result as soon as that port is done
        // rather than at the end of the scan.
        ctx.out() << QJsonDocument(line).toJson(QJsonDocument::Compact) << '\n';
        ctx.out().flush();
    }
}

} // namespace

CliCommand portsCommand()
{
    CliCommand c;
    c.name = QStringLiteral("ports");
    c.synopsis = QStringLiteral("ports [--probe]");
    c.summary = QStringLiteral("list the serial ports: name, a tab, description; --probe: what answers on each");
    c.description = QStringLiteral("Lists the serial ports of this machine, one per line: the name to give --port, "
                                   "a tab, and the port's description. The simulated terminal is always there as "
                                   "'sim'. With --probe, asks each port whether a terminal answers, USB adapters "
                                   "first (with --port auto:PORT,... only the named ones), and prints a JSON line a "
                                   "port; a port another program holds is left alone and said busy.");
    c.options = { ProbeOption };
    c.run = [](CliContext &ctx, const QCommandLineParser &parser) {
        if (parser.isSet(ProbeOption)) {
            printProbes(ctx);
            return int(ExitDone);
        }
        // The window's setup dialog offers the same list.
        for (const PortCatalog::Entry &entry : PortCatalog::ports())
            ctx.out() << entry.name << '\t' << entry.description << '\n';
        // The plain listing is flushed once, after all ports are written.
        ctx.out().flush();
        return int(ExitDone);
    };
    return c;
}
