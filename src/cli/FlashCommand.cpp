/*
 * Loads firmware into the terminal from an Intel HEX file as the flash command. checkImage reads
 * and checks the whole file, and puts its questions to the console, before ctx.session() is
 * touched. run then drives a Bootloader over the session's link, with callbacks that redraw a
 * one-line progress bar on stderr, note restarted images, keep the last error text and keep the
 * session's stop state describing what the terminal holds. After the run the bootloader is closed,
 * and the result becomes exit status 0, a stop status, or a device error built from resultText and
 * the last error.
 */
#include "FlashCommand.h"

#include "CliCommand.h"
#include "CliContext.h"
#include "CliError.h"
#include "ConsoleOperator.h"
#include "firmware/Bootloader.h"
#include "firmware/HexImage.h"

#include <QCommandLineParser>

namespace {

constexpr int BarWidth = 30;

QString timeText(qint64 ms)
{
    // Rounds up to whole seconds, so any time left under a second still shows as 0:01; 61001 ms
    // gives 62 s and prints 1:02, with the seconds padded to two digits.
    const qint64 s = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// One line on stderr, redrawn in place: bar, percent, bytes, time left.
QString progressLine(const Bootloader::Progress &p)
{
    // Integer arithmetic: 1500 of 6000 bytes gives 25%, and 25 * 30 / 100 fills 7 of the 30 cells,
    // leaving 23 dots; a zero total shows 0% instead of dividing by zero. The leading \r moves
    // back to the start of the line, so each call overwrites the last bar.
    const int percent = p.bytesTotal > 0 ? int(p.bytesSent * 100 / p.bytesTotal) : 0;
    const int filled = percent * BarWidth / 100;
    QString line = QStringLiteral("\r[%1%2] %3%  %4/%5 bytes")
                       .arg(QString(filled, QLatin1Char('#')), QString(BarWidth - filled, QLatin1Char('.')))
                       .arg(percent, 3)
                       .arg(p.bytesSent)
                       .arg(p.bytesTotal);
    // A negative msLeft means no estimate yet and prints -:--.
    line += p.msLeft >= 0 ? QStringLiteral("  %1 left").arg(timeText(p.msLeft)) : QStringLiteral("  -:-- left");
    return line;
}

QString resultText(Bootloader::RunResult result)
{
    switch (result) {
    case Bootloader::RunResult::Refused:
        return QStringLiteral("the image was refused; no block was sent");
    case Bootloader::RunResult::EnterFailed:
        return QStringLiteral("the bootloader did not confirm entry; no block was sent");
    case Bootloader::RunResult::Finished:
        // Finished has no message; run only calls this for other results.
        return {};
    case Bootloader::RunResult::Stopped:
        return QStringLiteral("stopped before the end of the image");
    case Bootloader::RunResult::LineStopped:
        return QStringLiteral("a line of fewer than two characters ended the transfer before the end of the image");
    case Bootloader::RunResult::BlockFailed:
        return QStringLiteral("a block was refused on every attempt");
    case Bootloader::RunResult::PortLost:
        return QStringLiteral("the port went away during the transfer");
    case Bootloader::RunResult::ReplyLost:
        return QStringLiteral("firmware NOT loaded: a block's reply was lost in each of the %1 images started, so the "
                              "terminal may hold a block twice")
            .arg(Bootloader::ImageStarts);
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// How far a run got and what the terminal holds, should it stop now.
QString heldText(const Bootloader::Progress &p, Bootloader::TerminalState state)
{
    const QString erased = Bootloader::stateText(state);
    // An empty state text from the bootloader is taken to mean the firmware was left untouched.
    return QStringLiteral("%1 of %2 bytes of the image sent; %3")
        .arg(p.bytesSent)
        .arg(p.bytesTotal)
        .arg(erased.isEmpty() ? QStringLiteral("the terminal's firmware is untouched") : erased);
}

struct CheckedImage
{
    HexImage image;
    HexImage::Check check;
};

// The whole image is read and checked before the port is opened, and that
// image is the one sent; its questions are answered on the console. Raises
// CliError (bad input) for an image that must not or will not be sent.
CheckedImage checkImage(const QString &path, ConsoleOperator &op, QTextStream &err)
{
    CheckedImage checked;
    checked.check = checked.image.loadAndCheck(path);
    if (!checked.check.refusal.isEmpty())
        throw CliError::usage(QStringLiteral("%1: %2").arg(path, checked.check.refusal));
    for (const QString &question : checked.check.questions) {
        err << question << Qt::endl;
        const std::optional<QString> answer = op.askLine(QStringLiteral("Load this image? [y/n] "));
        // The answer is compared lowercased, so Y and YES accept too; no answer at all, or
        // anything else, raises a usage error at the first declined question.
        if (!answer || (answer->toLower() != QLatin1String("y") && answer->toLower() != QLatin1String("yes")))
            throw CliError::usage(QStringLiteral("%1: declined; nothing was sent").arg(path));
    }
    return checked;
}

} // namespace

CliCommand flashCommand()
{
    CliCommand c;
    c.name = QStringLiteral("flash");
    c.synopsis = QStringLiteral("flash FILE");
    c.arguments = { QStringLiteral("FILE") };
    c.summary = QStringLiteral("load firmware from an Intel HEX file through the bootloader");
    c.description = QStringLiteral(
        "Checks the whole Intel HEX file first (a damaged file, or one without a firmware image, is refused with "
        "exit status 2 and nothing is sent; questions about the "
        "image are asked on the console), then takes the terminal into its bootloader and sends the image block by "
        "block, showing a progress bar with percent, bytes and time left on stderr. Ctrl+C or SIGTERM stops after "
        "the current block and exits with 130 or 143; an image not sent whole is not closed, so the terminal stays in "
        "its bootloader for a new attempt. A file without an end-of-file record is asked about; no answer declines. The "
        "bootloader's replies "
        "carry no block number, so a block whose reply was lost may be stored twice: the image is then started again "
        "from its beginning, at most %1 images in all. Exits with 0 only when every block of the last image was "
        "accepted exactly once.")
                        .arg(Bootloader::ImageStarts);
    c.endsOnStop = true; // the image is closed when it is whole, whenever the stop comes
    c.run = [](CliContext &ctx, const QCommandLineParser &parser) {
        const QString path = parser.positionalArguments().at(0);
        ConsoleOperator op(ctx.in(), ctx.err());
        const CheckedImage image = checkImage(path, op, ctx.err());

        CliSession &session = ctx.session();
        Bootloader boot(session.link());
        QString lastError;
        bool barShown = false;
        // Only the latest error is kept, with newlines turned into "; " so it fits in parentheses
        // on the one-line device error.
        boot.showError = [&](const QString &text) { lastError = QString(text).replace(QLatin1Char('\n'), QStringLiteral("; ")); };
        boot.stopAsked = [&ctx] { return ctx.interrupted(); };
        // Ends the bar's line first so the note does not land after the carriage return of a
        // half-drawn bar; the next progress call starts a fresh bar.
        boot.onImageRestart = [&](int lineNo, int imageStart) {
            if (barShown)
                ctx.err() << Qt::endl;
            barShown = false;
            ctx.note(QStringLiteral("the reply to line %1 was lost, so the terminal may hold that block twice: "
                                    "starting the image again (%2 of %3)")
                         .arg(lineNo)
                         .arg(imageStart)
                         .arg(Bootloader::ImageStarts));
        };
        boot.onProgress = [&](const Bootloader::Progress &p) {
            ctx.err() << progressLine(p) << Qt::flush;
            barShown = true;
            // Renewed on every progress call so that a stop at any point reports the bytes sent so
            // far and what the terminal then holds.
            session.setStopState(heldText(p, boot.terminalState()));
        };
        const Bootloader::RunResult result = boot.run(image.image, image.check);
        // A terminal taken to its bootloader whose firmware is intact is told
        // to leave it; an erased one waits there for the next attempt.
        boot.close();
        // Ends the last bar's line so later notes and errors start on a line of their own.
        if (barShown)
            ctx.err() << Qt::endl;
        // A Stopped result without an interruption is treated as a device failure below; the exit
        // status is ExitStopped plus the stop signal, 130 or 143 by the command's description.
        if (result == Bootloader::RunResult::Stopped && ctx.interrupted())
            throw CliError(ExitCode(ExitStopped + ctx.stopSignal()), ctx.stopMessage());
        if (result != Bootloader::RunResult::Finished)
            throw CliError::device(
                lastError.isEmpty() ? resultText(result) : QStringLiteral("%1 (%2)").arg(resultText(result), lastError));
        const Bootloader::Counts &counts = boot.counts();
        ctx.note(QStringLiteral("every block accepted once; frames sent again: %1, negative replies: %2, images started: %3")
                     .arg(counts.framesResent)
                     .arg(counts.negativeReplies)
                     .arg(counts.imageStarts));
        return int(ExitDone);
    };
    return c;
}
