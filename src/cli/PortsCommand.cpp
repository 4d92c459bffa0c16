#include "PortsCommand.h"

#include "CliCommand.h"
#include "CliContext.h"
#include "CliError.h"
#include "link/PortCatalog.h"

CliCommand portsCommand()
{
    CliCommand c;
    c.name = QStringLiteral("ports");
    c.synopsis = QStringLiteral("ports");
    c.summary = QStringLiteral("list the serial ports: name, a tab, description");
    c.description = QStringLiteral("Lists the serial ports of this machine, one per line: the name to give --port, "
                                   "a tab, and the port's description. The simulated terminal is always there as "
                                   "'sim'.");
    c.run = [](CliContext &ctx, const QCommandLineParser &) {
        // The window's setup dialog offers the same list.
        for (const PortCatalog::Entry &entry : PortCatalog::ports())
            ctx.out() << entry.name << '\t' << entry.description << '\n';
        ctx.out().flush();
        return int(ExitDone);
    };
    return c;
}
