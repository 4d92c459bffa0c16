/*
 * Builds the read, save, write and inputs commands around CliConfig. read and save share readTo,
 * which reads through a settings store that is writable only for save and then prints the JSON.
 * write loads and checks the whole JSON profile before the session opens. It can take a full
 * backup first and read everything back afterwards with --verify. The backup and the check each
 * use CliConfig::readJson, a separate reading whose objects are not the ones the write filled.
 * inputs reads one parameter and prints a single JSON line.
 */
#include "ConfigCommands.h"

#include "CliCommand.h"
#include "CliConfig.h"
#include "CliContext.h"
#include "CliError.h"
#include "ResultOutput.h"
#include "config/ConfigBackups.h"
#include "config/ConfigDiff.h"
#include "config/ConfigJson.h"
#include "config/ConfigProfile.h"
#include "config/ParamsFile.h"
#include "config/WriteCheck.h"
#include "settings/XmlStore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QCommandLineOption OutputOption(QStringList { QStringLiteral("o"), QStringLiteral("output") },
    QStringLiteral("Write the JSON to FILE instead of stdout. A named pipe waits for its reader; Ctrl+C or SIGTERM ends "
                   "that wait."),
    QStringLiteral("FILE"));

const QString JsonShape
    = QStringLiteral("The JSON has one key per parameter, values as the configuration page shows them: texts (SIMCCID decoded, "
                     "SerialNumber as \"A 12 123456\", Timer and ParkingTime as \"DD/HH/MM/SS\"), numbers (VoltageMAX and "
                     "VoltageMIN in volts; ADCFactor, PerimeterLatitude and PerimeterLongitude as the shortest decimal that "
                     "gives back the terminal's 32-bit float, so writing the file sends the same float), the twelve "
                     "event objects {\"sms\":bool,\"gprs\":bool,\"sms_owner\":bool} and DSensor with the four input states "
                     "DS1..DS4 and names DS1Name..DS4Name.");

const QCommandLineOption VerifyOption(QStringLiteral("verify"),
    QStringLiteral("After the write, read the whole configuration back and compare every key written; a key the "
                   "terminal did not keep is named on stderr and the exit status is 1."));
const QCommandLineOption BackupOption(QStringLiteral("backup"),
    QStringLiteral("Before the write, read the whole configuration and store it as DIR/<IMEI>/<UTC date-time>.json, "
                   "as the window keeps its backups (see backups); if that reading fails, nothing is written. An empty "
                   "IMEI goes to DIR/no-imei; DIR/<IMEI> must be a folder of its own, not a symbolic link."),
    QStringLiteral("DIR"));

int readTo(CliContext &ctx, const QCommandLineParser &parser, bool save)
{
    // The output is set up before the session opens; its stop test is the context's interrupted(),
    // which lets Ctrl+C or SIGTERM end a wait on a named pipe.
    ResultOutput output(parser.value(OutputOption), ctx.out(), [&ctx] { return ctx.interrupted(); });
    // The input names come from the settings file; a reading alone never
    // writes it. What is wrong with the file was told when the tool started.
    XmlStore store(ctx.settingsFile());
    // Only save opens the store writable; a plain read leaves the settings file as it was.
    store.setReadOnly(!save);
    CliConfig config(ctx.session(), &store);
    config.read();
    // Saving comes only after the whole reading succeeded, since read() throws on the first
    // unanswered request; a failed save ends with exit 1 and prints no JSON.
    if (save) {
        const ConfigResult saved = ParamsFile::save(config.params, config.cells);
        if (!saved.ok())
            throw CliError::device(saved.error);
    }
    output.write(ConfigJson::fromConfig(config.params, config.cells).toText());
    return ExitDone;
}

void backUp(CliContext &ctx, const QString &folder)
{
    OrderedJson held;
    try {
        // readJson reads with objects and cells of its own, so nothing from this reading reaches
        // the configuration about to be written.
        held = CliConfig::readJson(ctx.session(), ctx.settingsFile());
    } catch (const CliError &e) {
        // The exit code of the failed reading is kept; only the message gains the note that
        // nothing was written, since the write has not started.
        throw CliError(e.code(), e.message() + QStringLiteral("; no backup, nothing was written"));
    }
    const BackupResult stored = ConfigBackups::store(folder, held);
    // Warnings from storing go to stderr as notes and do not stop the command.
    for (const QString &warning : stored.warnings)
        ctx.note(QStringLiteral("taviron-cli: ") + warning);
    switch (stored.outcome) {
    case BackupResult::Stored:
        ctx.note(QStringLiteral("taviron-cli: backup %1").arg(stored.path));
        break;
    case BackupResult::Unchanged:
        // The write goes on in this case as well; only the wording of the note differs.
        ctx.note(QStringLiteral("taviron-cli: backup unchanged since %1").arg(stored.path));
        break;
    case BackupResult::Failed:
        // A failed store stops the command before any write request, with exit 1.
        throw CliError::device(stored.error + QStringLiteral("; nothing was written"));
    }
}

QString jsonText(const QJsonValue &v)
{
    if (v.isUndefined())
        return QStringLiteral("nothing");
    // Wrapping the value in an array lets Qt serialise a lone string or number; cutting the
    // brackets leaves its compact JSON text, such as "abc" with its quotes, or 12.5.
    return QString::fromUtf8(QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// config: what the writing left in the objects, the parameters it sent.
void verify(CliContext &ctx, CliConfig &config, const QStringList &sent)
{
    // The written values are taken from config after the write, limited to the keys sent, and
    // compared with a fresh full reading.
    const QJsonObject written = WriteCheck::valuesOf(config.params, config.cells, sent);
    const QJsonObject held = CliConfig::readJson(ctx.session(), ctx.settingsFile()).toObject();
    const QList<ConfigDifference> lost = WriteCheck::notKept(written, held);
    if (lost.isEmpty())
        return;
    QStringList keys;
    for (const ConfigDifference &d : lost) {
        // A member inside an object value is named key.member, as DSensor.DS1Name would be.
        const QString key = d.member.isEmpty() ? d.key : d.key + QLatin1Char('.') + d.member;
        keys << key;
        ctx.note(QStringLiteral("taviron-cli: the terminal did not keep %1: written %2, read back %3")
                     .arg(key, jsonText(d.profile), jsonText(d.held)));
    }
    // Each key that was not kept is noted first; one error then names them all and ends with exit
    // 1.
    throw CliError::device(
        QStringLiteral("verify: %1 of the values written not kept (%2)").arg(lost.size()).arg(keys.join(QStringLiteral(", "))));
}

} // namespace

void prepareBackupFolder(const QString &folder)
{
    // An empty --backup value is a usage error, found before anything is sent.
    if (folder.isEmpty())
        throw CliError::usage(QStringLiteral("--backup: the folder name is empty"));
    // mkpath also accepts a folder that already exists; isDir confirms that the path is a folder.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw CliError::usage(QStringLiteral("--backup: cannot make the folder %1").arg(folder));
    if (!QFileInfo(folder).isWritable())
        throw CliError::usage(QStringLiteral("--backup: cannot write in %1").arg(folder));
}

CliCommand readCommand()
{
    CliCommand c;
    c.name = QStringLiteral("read");
    c.synopsis = QStringLiteral("read [-o FILE]");
    c.summary = QStringLiteral("read the configuration and identity, print it as JSON");
    c.description = QStringLiteral("Reads the terminal's whole configuration and identity with the 44 requests of "
                                   "\"Прочитать\", in its order, and prints one JSON object.\n")
        + JsonShape;
    c.options = { OutputOption };
    c.run = [](CliContext &ctx, const QCommandLineParser &parser) { return readTo(ctx, parser, false); };
    return c;
}

CliCommand saveCommand()
{
    CliCommand c;
    c.name = QStringLiteral("save");
    c.synopsis = QStringLiteral("save [-o FILE]");
    c.summary = QStringLiteral("read, print as JSON and keep it in the settings file");
    c.description = QStringLiteral("Like read, then stores the values in the section \"Params\" of the settings "
                                   "file, as \"Сохранить в файл\" does.");
    c.options = { OutputOption };
    c.run = [](CliContext &ctx, const QCommandLineParser &parser) { return readTo(ctx, parser, true); };
    return c;
}

CliCommand writeCommand()
{
    CliCommand c;
    c.name = QStringLiteral("write");
    c.synopsis = QStringLiteral("write FILE [--verify] [--backup DIR]");
    c.arguments = { QStringLiteral("FILE") };
    c.summary = QStringLiteral("write a JSON configuration (the shape read prints)");
    c.description
        = QStringLiteral("Writes the JSON object in FILE (the shape read prints) to the terminal in the order of \"Сохранить\". "
                         "Every value present is sent; absent keys are not; FirmwareVersion, SIMCCID, IMEI and ADCFactor are "
                         "ignored, SerialNumber is written (an empty one is not). The whole file is checked first (JSON syntax, "
                         "types, the limits of the configuration page, the terminal's encoding): a bad file exits with 2 and "
                         "nothing is sent; every problem of the file is named, one a line. FILE must be a regular file of "
                         "at most 1 MB.");
    c.options = { VerifyOption, BackupOption };
    c.run = [](CliContext &ctx, const QCommandLineParser &parser) {
        const QString fileName = parser.positionalArguments().at(0);
        // The whole file is loaded and checked before session() is first called, so a bad file
        // ends with exit 2 and no port is opened.
        const ConfigProfile profile = ConfigProfile::load(fileName, ProfileKeys::Writable);
        if (!profile.ok())
            throw CliError::usage(profile.lines(fileName).join(QLatin1Char('\n')));
        const QString backupFolder = parser.value(BackupOption);
        // The folder is checked and the backup read is done before any write request goes out.
        if (parser.isSet(BackupOption)) {
            prepareBackupFolder(backupFolder);
            backUp(ctx, backupFolder);
        }
        // There is no store here: the profile's values are applied over the objects' own start
        // values, and only those parameters are sent.
        CliConfig config(ctx.session(), nullptr);
        profile.applyTo(config.params, config.cells);
        // sent lists the parameters the terminal took, in the page's order; verify checks only
        // those.
        const QStringList sent = config.write(profile.parameters);
        if (parser.isSet(VerifyOption))
            verify(ctx, config, sent);
        return int(ExitDone);
    };
    return c;
}

CliCommand inputsCommand()
{
    CliCommand c;
    c.name = QStringLiteral("inputs");
    c.synopsis = QStringLiteral("inputs");
    c.summary = QStringLiteral("the present state of the four digital inputs");
    c.description = QStringLiteral("Reads parameter 45 and prints {\"DS1\":bool,\"DS2\":bool,\"DS3\":bool,\"DS4\":bool}.");
    c.run = [](CliContext &ctx, const QCommandLineParser &) {
        CliConfig config(ctx.session(), nullptr);
        config.readInputs();
        OrderedJson json;
        // The InputCount states become keys DS1, DS2 and so on, in input order.
        for (int i = 0; i < DigitalInputsParameter::InputCount; ++i)
            json.add(QStringLiteral("DS%1").arg(i + 1), config.params.at<ParamId::InputsState>().state(i));
        // The whole object goes out on one line, flushed at once.
        ctx.out() << json.toLine() << Qt::endl;
        return int(ExitDone);
    };
    return c;
}
