/*
 * Implements the fuel command: one entry point checks the action and the argument count, then
 * dispatches to reading the terminal's calibration table, writing one from a JSON file, clearing
 * it, or reading the sensor's present level. Each action builds a FuelTable over the session's
 * link. Reads print JSON on stdout, each failure on the terminal's side becomes a device error,
 * and a bad command line or file becomes a usage error.
 */
#include "FuelCommand.h"

#include "CliCommand.h"
#include "CliContext.h"
#include "CliError.h"
#include "FuelJson.h"
#include "calibration/FuelTable.h"
#include "config/JsonFile.h"
#include "config/OrderedJson.h"
#include "link/Link.h"

#include <QCommandLineParser>

namespace {

double litres(quint16 hundredths)
{
    // Converts the terminal's hundredths of a litre: 12345 becomes 123.45.
    return hundredths / 100.0;
}

int fuelRead(CliContext &ctx)
{
    CliSession &session = ctx.session();
    FuelTable table(session.link());
    // A table with a point missing would pass for the terminal's table:
    // nothing is printed unless the whole table was read.
    switch (table.readPoints() ? FuelTable::ReadFailure::None : table.readFailure()) {
    case FuelTable::ReadFailure::None:
        break;
    case FuelTable::ReadFailure::Silent:
        throw CliError::device(QStringLiteral("the terminal did not answer the request for the first point of its table "
                                              "(%1 frames); nothing printed")
                                   .arg(Link::MaxFrames));
    case FuelTable::ReadFailure::Refused:
        throw CliError::device(QStringLiteral("the terminal refused the request for the first point of its table %1 times; "
                                              "nothing printed")
                                   .arg(table.readRefusals()));
    case FuelTable::ReadFailure::Lost:
        throw CliError::device(QStringLiteral("the table was not read whole: replies were lost in each of %1 walks from "
                                              "the first point; nothing printed")
                                   .arg(FuelTable::ReadWalks));
    }
    QList<OrderedJson> items;
    for (const FuelPoint &p : table.tablePoints())
        items.append(OrderedJson().add(QStringLiteral("adc"), p.adc).add(QStringLiteral("litres"), litres(p.litresHundredths)));
    ctx.out() << OrderedJson::arrayText(items) << Qt::endl;
    return ExitDone;
}

int fuelWrite(CliContext &ctx, const QString &fileName)
{
    // The whole file is checked before the port is opened.
    const JsonFile::Result file = JsonFile::read(fileName, FuelJson::MaxFileBytes);
    if (!file.ok())
        throw CliError::usage(file.error);
    const QList<FuelRow> rows = FuelJson::rows(file.value, fileName);
    CliSession &session = ctx.session();
    // Set before the first point goes out, so a stop during the write says the table may be part
    // written.
    session.setStopState(QStringLiteral("the terminal's fuel table may be left part written: write it again"));
    FuelTable table(session.link());
    const QString error = table.writePoints(rows);
    if (!error.isEmpty())
        throw CliError::device(error);
    return ExitDone;
}

int fuelClear(CliContext &ctx)
{
    CliSession &session = ctx.session();
    FuelTable table(session.link());
    table.clear();
    // clear returns no result here, so success is judged by whether the link's last transaction
    // was answered.
    if (!session.link().lastTransaction().answered)
        throw CliError::device(QStringLiteral("the terminal did not answer"));
    return ExitDone;
}

int fuelLevel(CliContext &ctx)
{
    FuelTable table(ctx.session().link());
    if (!table.readCurrentValues())
        throw CliError::device(QStringLiteral("the terminal did not report the fuel level"));
    // The level is read in hundredths and printed in litres, with litres before adc.
    ctx.out() << OrderedJson()
                     .add(QStringLiteral("litres"), litres(table.CurrentFuel))
                     .add(QStringLiteral("adc"), table.CurrentAdc)
                     .toLine()
              << Qt::endl;
    return ExitDone;
}

} // namespace

CliCommand fuelCommand()
{
    CliCommand c;
    c.name = QStringLiteral("fuel");
    c.synopsis = QStringLiteral("fuel read|write FILE|clear|level");
    c.arguments = { QStringLiteral("ACTION"), QStringLiteral("[FILE]") };
    c.checksArguments = true;
    c.summary = QStringLiteral("the fuel level sensor's calibration table and live reading");
    c.description
        = QStringLiteral("fuel read     prints the terminal's table: [{\"adc\":N,\"litres\":X},...]; a point that went\n"
                         "              missing on the line makes it read again from the first point, and a table\n"
                         "              never read whole prints nothing (exit status 1)\n"
                         "fuel write F  writes the table in the file F (same shape, 2 to 10 points, litres 0 to 655.35),\n"
                         "              last point first, then reads it back and writes it again while it differs;\n"
                         "              the whole file is checked before anything is sent\n"
                         "fuel clear    empties the terminal's table\n"
                         "fuel level    prints the sensor's present reading: {\"litres\":X,\"adc\":N}\n"
                         "The window sends these in work mode 4; use 'mode 4' first when the terminal needs it.");
    c.run = [](CliContext &ctx, const QCommandLineParser &parser) {
        const QStringList args = parser.positionalArguments();
        const QString action = args.value(0);
        // write needs its file and every other action needs nothing: "fuel read x" has two
        // arguments against the one wanted and, like an unknown action, ends with the usage text
        // before anything is sent.
        const qsizetype wanted = action == QLatin1String("write") ? 2 : 1;
        if (args.size() != wanted
            || (action != QLatin1String("read") && action != QLatin1String("write") && action != QLatin1String("clear")
                && action != QLatin1String("level")))
            throw CliError::usage(QStringLiteral("fuel: usage: taviron-cli fuel read|write FILE|clear|level"));
        if (action == QLatin1String("read"))
            return fuelRead(ctx);
        if (action == QLatin1String("write"))
            return fuelWrite(ctx, args.at(1));
        if (action == QLatin1String("clear"))
            return fuelClear(ctx);
        return fuelLevel(ctx);
    };
    return c;
}
