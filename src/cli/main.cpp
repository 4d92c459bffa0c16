/*
 * Starts the command-line tool. It builds the Qt application, wraps stdout, stderr and stdin in
 * text streams, installs the stop-signal handlers against the pump, hands all of them to Cli, and
 * returns the exit code of its run.
 */
#include "Cli.h"
#include "StopSignals.h"
#include "link/QtPump.h"
#include "sim/PortFactory.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("taviron-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVIRON_VERSION));

    QFile outFile;
    QFile errFile;
    QFile inFile;
    outFile.open(stdout, QIODevice::WriteOnly);
    errFile.open(stderr, QIODevice::WriteOnly);
    inFile.open(stdin, QIODevice::ReadOnly);
    QTextStream out(&outFile);
    QTextStream err(&errFile);
    QTextStream in(&inFile);

    QtPump pump;
    StopSignals::install(app, pump);
    Cli cli(
        pump, [](const QString &name) { return createPort(name); }, out, err, in);
    // These two hooks let the command ask whether a stop signal came, and leave the report that a
    // second signal prints.
    cli.stopSignal = &StopSignals::received;
    cli.onStopReport = &StopSignals::setLastWord;
    return cli.run(QCoreApplication::arguments());
}
