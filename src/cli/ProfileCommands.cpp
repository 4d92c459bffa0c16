#include "ProfileCommands.h"

#include "CliCommand.h"
#include "CliConfig.h"
#include "CliContext.h"
#include "CliError.h"
#include "config/ConfigDiff.h"
#include "config/ConfigProfile.h"

#include <QCommandLineParser>

namespace {

int diff(CliContext &ctx, const QString &fileName)
{
    // The whole file is checked before the port is opened.
    const ConfigProfile profile = ConfigProfile::load(fileName, ProfileKeys::Settings);
    if (!profile.ok())
        throw CliError::usage(profile.lines(fileName).join(QLatin1Char('\n')));
    const QJsonObject held = CliConfig::readJson(ctx.session(), ctx.settingsFile()).toObject();
    const QList<ConfigDifference> differences = ConfigDiff::compare(held, profile.json);
    ctx.out() << ConfigDiff::toJson(differences).toText() << Qt::endl;
    return differences.isEmpty() ? ExitDone : ExitDiffers;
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
    c.run = [](CliContext &ctx, const QCommandLineParser &parser) { return diff(ctx, parser.positionalArguments().at(0)); };
    return c;
}
