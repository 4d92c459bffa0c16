/*
 * Defines the mode command: it parses one positional number, sends it as a work mode to the
 * terminal over the session's link, and accepts it only when the reply's first byte echoes that
 * mode's byte. Only after that echo does it update the link's WorkMode and print the number.
 */
#include "ModeCommand.h"

#include "CliCommand.h"
#include "CliContext.h"
#include "CliError.h"
#include "link/Commands.h"
#include "link/WorkMode.h"

#include <QCommandLineParser>

namespace {
// The accepted range runs from the byte of WorkMode::Main to that of WorkMode::Test, and the usage
// error quotes both ends.
constexpr int FirstMode = workModeByte(WorkMode::Main);
constexpr int LastMode = workModeByte(WorkMode::Test);
} // namespace

CliCommand modeCommand()
{
    CliCommand c;
    c.name = QStringLiteral("mode");
    c.synopsis = QStringLiteral("mode N");
    c.arguments = { QStringLiteral("N") };
    c.summary = QStringLiteral("switch the terminal's work mode (1 main, 2 modem, 3 navigation receiver, 4)");
    c.description = QStringLiteral("Sends the work mode N (1 to 4) to the terminal and prints the mode it confirmed. "
                                   "Exits with 1 when the terminal does not confirm N.");
    c.run = [](CliContext &ctx, const QCommandLineParser &parser) {
        const QString text = parser.positionalArguments().at(0);
        bool ok = false;
        const int number = text.toInt(&ok);
        // The range check comes before the quint8 cast, because 257 would otherwise wrap to 1 and
        // pass. A number inside the range that workModeFromByte rejects still ends at the same
        // usage error.
        const std::optional<WorkMode> mode
            = ok && number >= FirstMode && number <= LastMode ? workModeFromByte(static_cast<quint8>(number)) : std::nullopt;
        if (!mode)
            throw CliError::usage(
                QStringLiteral("mode: '%1' is not a work mode (%2 to %3)").arg(text).arg(FirstMode).arg(LastMode));
        CliSession &session = ctx.session();
        const std::optional<QByteArray> reply = session.link().exchange(Commands::setMode(*mode));
        if (!reply)
            throw CliError::device(unansweredText(session.link().lastTransaction(), QStringLiteral("the work mode request")));
        if (reply->isEmpty() || static_cast<quint8>(reply->at(0)) != workModeByte(*mode))
            throw CliError::device(
                QStringLiteral("the terminal did not confirm work mode %1 (answered %2)")
                    .arg(number)
                    .arg(reply->isEmpty() ? QStringLiteral("nothing") : QString::number(quint8(reply->at(0)))));
        // Stored only after the echoed byte matched, so a refused mode leaves the link's WorkMode
        // as it was.
        session.link().WorkMode = *mode;
        ctx.out() << number << Qt::endl;
        return int(ExitDone);
    };
    return c;
}
