/*
 * Runs the command-line tool: run parses the global options, prints the general help or passes
 * control to runCommand, and turns any CliError into a "taviron-cli: " line on err with that
 * error's exit code. runCommand looks the command up by name in the fixed commands() list, parses
 * the command's own options, checks the count of positional arguments unless the command checks
 * them itself, and runs it with a CliContext built from the tool's pump, port factory, streams and
 * stop callbacks. A CliError from a command is remapped so that a stop signal or a lost port is
 * reported as its cause.
 */
#include "Cli.h"

#include "CliCommand.h"
#include "CliError.h"
#include "ConfigCommands.h"
#include "FlashCommand.h"
#include "FuelCommand.h"
#include "LogCommand.h"
#include "ModeCommand.h"
#include "PortsCommand.h"
#include "ProfileCommands.h"
#include "ProvisionCommand.h"
#include "SelfTestCommand.h"

#include <QCommandLineParser>

Cli::Cli(Pump &pump, CliContext::PortFactory portFactory, QTextStream &out, QTextStream &err, QTextStream &in)
    : m_pump(pump)
    , m_portFactory(std::move(portFactory))
    , m_out(out)
    , m_err(err)
    , m_in(in)
{
}

const QList<CliCommand> &Cli::commands()
{
    // Built once, on the first call, and shared by every Cli.
    static const QList<CliCommand> list = {
        portsCommand(),
        readCommand(),
        writeCommand(),
        diffCommand(),
        saveCommand(),
        backupsCommand(),
        provisionCommand(),
        inputsCommand(),
        logCommand(),
        selfTestCommand(),
        flashCommand(),
        fuelCommand(),
        modeCommand(),
    };
    return list;
}

int Cli::run(const QStringList &arguments)
{
    // Stays ExitDone when only the general help is printed.
    int status = ExitDone;
    try {
        const CliOptions options = CliOptions::parse(arguments);
        if (options.command.isEmpty()) {
            if (!options.help)
                throw CliError::usage(QStringLiteral("no command given; see --help"));
            m_out << CliOptions::helpText(commands());
        } else {
            status = runCommand(options);
        }
    } catch (const CliError &e) {
        m_err << "taviron-cli: " << e.message() << Qt::endl;
        status = e.code();
    }
    m_out.flush();
    m_err.flush();
    return status;
}

int Cli::runCommand(const CliOptions &options)
{
    const CliCommand *command = nullptr;
    // The loop does not stop at a match, so with two commands of the same name the last one is
    // run.
    for (const CliCommand &c : commands())
        if (c.name == options.command)
            command = &c;
    if (!command)
        throw CliError::usage(QStringLiteral("unknown command '%1'; see --help").arg(options.command));

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOptions(command->options);
    parser.addOption(help);
    // The command name goes first because QCommandLineParser treats the first element as the
    // program name.
    if (!parser.parse(QStringList { command->name } + options.commandArguments))
        throw CliError::usage(QStringLiteral("%1: %2").arg(command->name, parser.errorText()));
    // A --help before the command name, or -h or --help after it, shows the command's help without
    // running it.
    if (options.help || parser.isSet(help)) {
        m_out << CliOptions::commandHelpText(*command);
        return ExitDone;
    }
    const QStringList given = parser.positionalArguments();
    // A command that declares one argument and is given two fails here with its synopsis; a
    // command that checks its arguments itself gets any count.
    if (!command->checksArguments && given.size() != command->arguments.size())
        throw CliError::usage(
            QStringLiteral("%1: expected %2; usage: taviron-cli %3")
                .arg(command->name,
                    command->arguments.isEmpty() ? QStringLiteral("no arguments") : command->arguments.join(QLatin1Char(' ')),
                    command->synopsis));

    CliContext context(m_pump, m_portFactory, options, m_out, m_err, m_in);
    context.stopSignal = stopSignal;
    // The context holds requests on a stop only for commands that do not themselves end on one.
    context.holdRequestsOnStop = !command->endsOnStop;
    context.onStopReport = onStopReport;
    try {
        return command->run(context, parser);
    } catch (const CliError &e) {
        // Whatever a command cut short by a stop says about it, the stop is the cause.
        if (const int sig = context.stopSignal(); sig != 0 && !command->endsOnStop)
            throw CliError(ExitCode(ExitStopped + sig), context.stopMessage());
        // A failure on a line that went away is the port's, not a terminal
        // that did not answer.
        const QString lost = QStringLiteral("the port went away: ");
        // The prefix check keeps an error that already names the lost port from being wrapped a
        // second time.
        if (e.code() == ExitNoAnswer && !context.portLostReason().isEmpty() && !e.message().startsWith(lost))
            throw CliError::device(lost + context.portLostReason());
        // Any other error reaches run unchanged.
        throw;
    }
}
