/*
 * Parses the tool's own options, splits off the command and its arguments, and builds the tool's
 * help text and each command's help text. The global options are fixed objects shared by parse and
 * helpText, so the help lists exactly the set that parse accepts. Options placed after the first
 * positional argument are left to the command's own parser. Every rejected value raises a usage
 * CliError, exit status 2, before anything reaches the terminal.
 */
#include "CliOptions.h"

#include "CliCommand.h"
#include "CliError.h"
#include "link/PortScan.h"
#include "settings/SettingsLocation.h"

#include <QCommandLineParser>

namespace {

const QString Tool = QStringLiteral("taviron-cli");

const QCommandLineOption PortOption(QStringLiteral("port"),
    QStringLiteral("Serial port name or path (/dev/ttyUSB0, /dev/pts/7, COM3), "
                   "'sim' for the built-in simulated terminal, 'auto' to find the "
                   "terminal among the system's ports (USB adapters first), or "
                   "'auto:PORT,PORT...' to find it among these only (pseudo-terminals "
                   "are tried only when named so). Finding asks each port for the "
                   "hardware version, at --baud or else the stored rate and then the "
                   "others, and fails when no terminal or more than one answers. "
                   "Default: Setup/Com of the settings file."),
    QStringLiteral("NAME"));
const QCommandLineOption BaudOption(QStringLiteral("baud"),
    QStringLiteral("Bit rate. Default: Setup/BaudRate of the settings file, else 9600."), QStringLiteral("RATE"));
const QCommandLineOption MessagesOption(QStringLiteral("messages"),
    QStringLiteral("The terminal's message header. Default: Setup/MessagesPath of "
                   "the settings file followed by messages.h."),
    QStringLiteral("FILE"));
const QCommandLineOption SettingsOption(QStringLiteral("settings"),
    QStringLiteral("The settings file to use instead of %1.").arg(SettingsLocation::Described), QStringLiteral("FILE"));
const QCommandLineOption HelpOption(
    QStringList { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help."));

// The option lines of Qt's help text, without its usage line.
QString optionLines(const QCommandLineParser &parser)
{
    // Qt's help text begins with its own usage line; only the part from the Options heading up to
    // any Arguments heading is kept.
    const QString text = parser.helpText();
    const qsizetype from = text.indexOf(QStringLiteral("Options:\n"));
    if (from < 0)
        return {};
    const qsizetype to = text.indexOf(QStringLiteral("\nArguments:"), from);
    // Without an Arguments heading the rest of the text is taken; trimming and then adding one
    // newline make the block end the same way in both cases.
    return text.mid(from, to < 0 ? -1 : to - from).trimmed() + QLatin1Char('\n');
}

} // namespace

CliOptions CliOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // From the first positional argument on, everything goes to the command untouched, so in read
    // -o FILE the -o stays with the read command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addOptions({ PortOption, BaudOption, MessagesOption, SettingsOption, HelpOption });
    // An unknown option or a missing option value before the command is a usage error here.
    if (!parser.parse(arguments))
        throw CliError::usage(parser.errorText());

    CliOptions o;
    o.help = parser.isSet(HelpOption);
    if (parser.isSet(PortOption)) {
        o.port = parser.value(PortOption);
        // An empty --port value is refused rather than falling back to the stored port.
        if (o.port->isEmpty())
            throw CliError::usage(QStringLiteral("--port: the port name is empty"));
        // An auto form that yields an empty candidate list is accepted only as plain auto; any
        // other form that names no port is refused.
        if (const auto named = PortScan::autoCandidates(*o.port); named && named->isEmpty() && *o.port != QLatin1String("auto"))
            throw CliError::usage(QStringLiteral("--port %1: no port named; give auto or auto:PORT,PORT...").arg(*o.port));
    }
    if (parser.isSet(BaudOption)) {
        bool ok = false;
        const qint32 rate = parser.value(BaudOption).toInt(&ok);
        // toInt fails on text such as 9600bps, and zero or negative rates are refused too, so
        // --baud 0 ends with exit 2.
        if (!ok || rate <= 0)
            throw CliError::usage(
                QStringLiteral("--baud: '%1' is not a bit rate (a whole number above 0)").arg(parser.value(BaudOption)));
        o.baudRate = rate;
    }
    if (parser.isSet(MessagesOption))
        o.messagesFile = parser.value(MessagesOption);
    if (parser.isSet(SettingsOption))
        o.settingsFile = parser.value(SettingsOption);
    // The first positional argument is the command name; the rest stay in order as its arguments,
    // an empty list when none follow.
    QStringList rest = parser.positionalArguments();
    if (!rest.isEmpty())
        o.command = rest.takeFirst();
    o.commandArguments = rest;
    return o;
}

// what names the option in the message: for what -n and text 0, the error reads -n: '0' is not a
// whole number above 0.
int CliOptions::positiveNumber(const QString &text, const QString &what)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0)
        throw CliError::usage(QStringLiteral("%1: '%2' is not a whole number above 0").arg(what, text));
    return n;
}

QString CliOptions::helpText(const QList<CliCommand> &commands)
{
    QCommandLineParser parser;
    // A fresh parser with the same options supplies the option lines; it parses nothing.
    parser.addOptions({ PortOption, BaudOption, MessagesOption, SettingsOption, HelpOption });
    QString text = QStringLiteral("Usage: %1 [--port NAME] [--baud RATE] [--messages FILE] [--settings FILE] COMMAND [ARGS]\n\n"
                                  "Every operation on a Taviron terminal from the command line.\n\n")
                       .arg(Tool);
    text += optionLines(parser);
    text += QStringLiteral("\nCommands:\n");
    // Synopses are padded to the longest one so the summaries line up in one column: beside read
    // [-o FILE], which is 14 characters, inputs is padded to 14.
    qsizetype width = 0;
    for (const CliCommand &c : commands)
        width = std::max(width, c.synopsis.size());
    for (const CliCommand &c : commands)
        text += QStringLiteral("  %1  %2\n").arg(c.synopsis.leftJustified(width), c.summary);
    // The listed exit statuses are the values of ExitCode, with ExitStopped plus 2 or 15 giving
    // 130 or 143.
    text += QStringLiteral("\nRun '%1 COMMAND --help' for the command's own help.\n"
                           "Exit status: 0 done; 1 the terminal did not answer or refused, the port went away, "
                           "the firmware or fuel table did not arrive exactly, or write --verify found a value not kept; "
                           "2 bad usage or bad input file (nothing was sent); "
                           "3 diff: the terminal's configuration differs from the file; "
                           "130 or 143 stopped by Ctrl+C or SIGTERM.\n"
                           "Input files are read only when they are regular files (a symbolic link counts as its target) "
                           "of at most: profile or backup 1 MB, fuel table 64 KB, message header 4 MB, firmware image 16 MB, "
                           "settings file 4 MB. A FIFO, a device or a folder is refused at once, never waited on.\n")
                .arg(Tool);
    return text;
}

QString CliOptions::commandHelpText(const CliCommand &command)
{
    QCommandLineParser parser;
    // Only the command's own options and -h/--help are listed; the global options appear in the
    // tool's help.
    parser.addOptions(command.options);
    parser.addOption(HelpOption);
    return QStringLiteral("Usage: %1 [OPTIONS] %2\n\n%3\n\n").arg(Tool, command.synopsis, command.description)
        + optionLines(parser);
}
