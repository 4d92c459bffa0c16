/*
 * Defines two commands on configuration profiles. diff loads and checks a profile file, then reads
 * the terminal's whole configuration as JSON through CliConfig and prints ConfigDiff's
 * differences; its exit status says whether any exist. backups never calls ctx.session(). It lists
 * the stored backups in a folder, optionally for one IMEI only, as one JSON line each, and reports
 * skipped files through ctx.note.
 */
#include "ProfileCommands.h"

#include "CliCommand.h"
#include "CliConfig.h"
#include "CliContext.h"
#include "CliError.h"
#include "config/ConfigBackups.h"
#include "config/ConfigDiff.h"
#include "config/ConfigProfile.h"

#include <QCommandLineParser>

namespace {

const QCommandLineOption DirOption(QStringLiteral("dir"),
    QStringLiteral("The folder of the backups (as given to write --backup). Default: the window's, \"backups\" in "
                   "the desktop program's data folder (~/.local/share/taviron/backups on Linux)."),
    QStringLiteral("DIR"));

int diff(CliContext &ctx, const QString &fileName)
{
    // The whole file is checked before the port is opened.
    const ConfigProfile profile = ConfigProfile::load(fileName, ProfileKeys::Settings);
    // The load's messages, joined one per line, become a single usage error.
    if (!profile.ok())
        throw CliError::usage(profile.lines(fileName).join(QLatin1Char('\n')));
    // If the configuration read is not a JSON object, toObject() yields an empty object.
    const QJsonObject held = CliConfig::readJson(ctx.session(), ctx.settingsFile()).toObject();
    const QList<ConfigDifference> differences = ConfigDiff::compare(held, profile.json);
    ctx.out() << ConfigDiff::toJson(differences).toText() << Qt::endl;
    // ExitDiffers is returned only when at least one difference was found; an empty list ends with
    // ExitDone.
    return differences.isEmpty() ? ExitDone : ExitDiffers;
}

int backups(CliContext &ctx, const QCommandLineParser &parser)
{
    const QStringList given = parser.positionalArguments();
    // Giving no IMEI is allowed, because given.value(0) is then an empty string. Giving more than
    // one is refused before the folder is looked at.
    if (given.size() > 1)
        throw CliError::usage(
            QStringLiteral("backups: expected at most one IMEI; usage: taviron-cli backups [--dir DIR] [IMEI]"));
    const QString folder = parser.isSet(DirOption) ? parser.value(DirOption) : ConfigBackups::defaultFolder();
    // An explicit --dir with an empty value is refused, and so is an empty default folder, since
    // both reach this check.
    if (folder.isEmpty())
        throw CliError::usage(QStringLiteral("--dir: the folder name is empty"));
    // Skipped files do not fail the command: list fills warnings, each one is reported through
    // ctx.note, and the readable entries are still printed.
    QStringList warnings;
    const QList<BackupEntry> entries = ConfigBackups::list(folder, given.value(0), &warnings);
    for (const QString &warning : std::as_const(warnings))
        ctx.note(QStringLiteral("taviron-cli: skipped %1").arg(warning));
    // Each entry becomes one line with the keys date, IMEI, SerialNumber, FirmwareVersion and
    // file, with the date in ISO form including milliseconds.
    for (const BackupEntry &e : entries)
        ctx.out() << OrderedJson()
                         .add(QStringLiteral("date"), e.taken.toString(Qt::ISODateWithMs))
                         .add(QStringLiteral("IMEI"), e.imei)
                         .add(QStringLiteral("SerialNumber"), e.serialNumber)
                         .add(QStringLiteral("FirmwareVersion"), e.firmwareVersion)
                         .add(QStringLiteral("file"), e.path)
                         .toLine()
                  << '\n';
    // Flushed once, after all entries are written.
    ctx.out().flush();
    return ExitDone;
}

} // namespace

CliCommand diffCommand()
{
    CliCommand c;
    c.name = QStringLiteral("diff");
    c.synopsis = QStringLiteral("diff FILE");
    c.arguments = { QStringLiteral("FILE") };
    c.summary = QStringLiteral("compare the terminal's configuration with a JSON profile");
    c.description = QStringLiteral(
        "Reads the terminal's whole configuration, as read does, and compares it with the JSON object in FILE (the "
        "shape read prints). Only the keys FILE has are compared, so a profile may be partial, and of the event "
        "objects and DSensor only the members it has. FirmwareVersion, SIMCCID, IMEI, ADCFactor and SerialNumber are "
        "ignored, and so are the input names DS1Name..DS4Name, which the terminal does not keep. Values are compared as "
        "the terminal keeps them: PerimeterLatitude and PerimeterLongitude as 32-bit floats (55.7522 is the "
        "terminal's 55.7522), volts as millivolts, Timer and ParkingTime as seconds, IPAddr as its four bytes.\n"
        "Prints a JSON object of the keys that differ, {\"Speed\": {\"terminal\": 110, \"file\": 90}, ...}, an "
        "object or DSensor with only its differing members, or {} when nothing differs. The file is checked first "
        "as write checks it: a bad file exits with 2 and nothing is sent. Exit status 0 when the terminal holds "
        "what FILE says, 3 when something differs.");
    // Only the first positional argument is used, which the declared arguments name FILE.
    c.run = [](CliContext &ctx, const QCommandLineParser &parser) { return diff(ctx, parser.positionalArguments().at(0)); };
    return c;
}

CliCommand backupsCommand()
{
    CliCommand c;
    c.name = QStringLiteral("backups");
    c.synopsis = QStringLiteral("backups [--dir DIR] [IMEI]");
    c.summary = QStringLiteral("list the stored configuration backups, newest first");
    c.description = QStringLiteral(
        "Lists the backups that write --backup and the window store, DIR/<IMEI>/<UTC date-time>.json, newest "
        "first, one JSON object a line with the keys date (UTC, as \"2026-03-12T10:15:30.123Z\"), IMEI, SerialNumber, "
        "FirmwareVersion and file. With an IMEI, only that terminal's. A backup file is the shape read "
        "prints, so write FILE puts it back on the terminal and diff FILE compares with it. A file that cannot be "
        "read (damaged, not a regular file, over 1 MB) is skipped with a line on stderr, and so is a terminal's folder "
        "that is a symbolic link. Needs no terminal.");
    // backups declares no arguments because its IMEI is optional; the function itself refuses more
    // than one positional argument at its start.
    c.checksArguments = true;
    c.options = { DirOption };
    c.run = backups;
    return c;
}
