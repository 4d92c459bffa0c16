/*
 * Defines the provision command. Everything the user gives is checked before ctx.session() is
 * first called: the profile must load and hold values, the count must be positive, the backup
 * folder must be prepared and the journal must open. A ProvisionBatch then runs over the session's
 * link with a PortPoller that can reopen the port. Its callbacks print notes and one result line
 * per terminal, and keep the session's stop state current. The batch's end and its counts decide
 * the exit status.
 */
#include "ProvisionCommand.h"

#include "CliCommand.h"
#include "CliContext.h"
#include "CliError.h"
#include "CliOptions.h"
#include "ConfigCommands.h"
#include "config/ConfigBackups.h"
#include "config/ConfigProfile.h"
#include "config/PortPoller.h"
#include "config/ProvisionBatch.h"
#include "config/ProvisionJournal.h"

#include <QCommandLineParser>
#include <QDir>

#include <csignal>

namespace {

const QCommandLineOption JournalOption(QStringLiteral("journal"),
    QStringLiteral("Add the journal's lines to FILE (made with its header line when new) instead of a new file "
                   "journals/<UTC date-time>.csv in the desktop program's data folder."),
    QStringLiteral("FILE"));
const QCommandLineOption CountOption(QStringLiteral("count"),
    QStringLiteral("End after N terminals (default: run until Ctrl+C or SIGTERM)."), QStringLiteral("N"));
const QCommandLineOption BackupOption(QStringLiteral("backup"),
    QStringLiteral("Keep the backups in DIR/<IMEI>/ instead of the desktop program's backups folder."), QStringLiteral("DIR"));

QString stageText(TerminalProvisioning::Stage stage)
{
    // Names the stage that the stop state reports; a value outside the three cases yields an empty
    // string.
    switch (stage) {
    case TerminalProvisioning::Stage::Reading:
        return QStringLiteral("reading");
    case TerminalProvisioning::Stage::Writing:
        return QStringLiteral("writing");
    case TerminalProvisioning::Stage::Checking:
        return QStringLiteral("checking");
    }
    return {};
}

int provision(CliContext &ctx, const QCommandLineParser &parser)
{
    const QString fileName = parser.positionalArguments().at(0);
    const ConfigProfile profile = ConfigProfile::load(fileName, ProfileKeys::Settings);
    if (!profile.ok())
        throw CliError::usage(profile.lines(fileName).join(QLatin1Char('\n')));
    // A profile that loads but holds no parameters would write nothing to any terminal, so it is
    // refused as bad usage.
    if (profile.parameters.isEmpty())
        throw CliError::usage(QStringLiteral("%1 holds no value to write").arg(fileName));
    // 0 stands for no limit: batch.count receives it unchanged, and the exit check below compares
    // only against a nonzero count.
    const int count = parser.isSet(CountOption)
        ? CliOptions::positiveNumber(parser.value(CountOption), QStringLiteral("provision: --count"))
        : 0;
    const QString backupFolder = parser.isSet(BackupOption) ? parser.value(BackupOption) : ConfigBackups::defaultFolder();
    // Prepared before the journal is opened and before the session is first touched, so a bad
    // folder ends the command first.
    prepareBackupFolder(backupFolder);
    ProvisionJournal journal;
    const QString journalPath = parser.isSet(JournalOption) ? parser.value(JournalOption) : ProvisionJournal::defaultPath();
    if (!journal.open(journalPath))
        throw CliError::usage(QStringLiteral("--journal: ") + journal.errorString());
    ctx.note(QStringLiteral("taviron-cli: journal %1").arg(QDir::toNativeSeparators(journal.path())));

    CliSession &session = ctx.session();
    PortPoller poller(session.link());
    // The poller reopens the port through the session, which outlives the batch inside this
    // function.
    poller.reopen = [&session] { return session.reopen(); };
    ProvisionBatch batch(session.link(), poller, profile, backupFolder, journal);
    batch.count = count;
    batch.stopRequested = [&ctx] { return ctx.interrupted(); };
    batch.onWaitingForTerminal
        = [&] { ctx.note(QStringLiteral("taviron-cli: waiting for a terminal on %1").arg(ctx.portName())); };
    batch.onTerminal = [&](const QString &port) { ctx.note(QStringLiteral("taviron-cli: a terminal answered on %1").arg(port)); };
    // The Reading stage is skipped, leaving the stop state as the last record set it. A stop
    // during writing or checking reports the stage and the counts, e.g. "the terminal on the port
    // is writing: 3 of 12 values; ...".
    batch.onProgress = [&](TerminalProvisioning::Stage stage, int done, int total) {
        if (stage != TerminalProvisioning::Stage::Reading)
            session.setStopState(QStringLiteral("the terminal on the port is %1: %2 of %3 values; the journal holds every "
                                                "terminal done before it")
                                     .arg(stageText(stage))
                                     .arg(done)
                                     .arg(total));
    };
    // Each finished terminal prints its IMEI, serial number and result, then resets the stop
    // state, because no terminal is in progress until the next progress call.
    batch.onRecord = [&](const ProvisionRecord &r) {
        ctx.out() << r.imei << ' ' << r.serialNumber << ": " << r.resultText() << Qt::endl;
        session.setStopState(QStringLiteral("the journal holds every terminal done"));
    };
    batch.onWaitingUntilGone
        = [&](const QString &imei) { ctx.note(QStringLiteral("taviron-cli: %1 done; waiting for it to go").arg(imei)); };
    const ProvisionBatch::End end = batch.run();
    const ProvisionBatch::Counts &n = batch.counts();
    // The summary note is printed before any error or status decision, so it appears for every
    // end, including a journal failure.
    ctx.note(QStringLiteral("taviron-cli: %1 terminals: %2 written, %3 already set, %4 failed; journal %5")
                 .arg(n.total())
                 .arg(n.written)
                 .arg(n.alreadySet)
                 .arg(n.failed)
                 .arg(QDir::toNativeSeparators(journal.path())));
    // The checks run in this order: a journal failure raises first, then any failed terminal gives
    // ExitNoAnswer even when the batch was stopped. Only a stop short of a nonzero count adds the
    // signal to ExitStopped. With --count 5, no failures and a stop after 3 terminals, the result
    // is ExitStopped plus the signal; the same stop without --count ends with ExitDone.
    if (end == ProvisionBatch::End::JournalFailed)
        throw CliError::device(QStringLiteral("the journal: %1; the batch ends there").arg(batch.journalError()));
    if (n.failed > 0)
        return ExitNoAnswer;
    if (end == ProvisionBatch::End::Stopped && count != 0 && n.total() < count)
        return ExitStopped + ctx.stopSignal();
    return ExitDone;
}

} // namespace

CliCommand provisionCommand()
{
    CliCommand c;
    c.name = QStringLiteral("provision");
    c.synopsis = QStringLiteral("provision PROFILE [--journal FILE] [--count N]");
    c.arguments = { QStringLiteral("PROFILE") };
    c.endsOnStop = true;
    c.summary = QStringLiteral("write one profile into terminal after terminal, with a journal");
    c.description = QStringLiteral(
        "Writes the profile in PROFILE (the shape read prints; identity keys, SerialNumber included, are ignored) into "
        "terminal after terminal on the port. For each: waits until a terminal answers (a read of the hardware version, "
        "half a second after the last went unanswered), reads its whole configuration and keeps it as a backup (see backups), "
        "writes the values that "
        "differ from the profile, reads them back and compares, then prints one line (IMEI, serial number, result) and "
        "adds it to the journal; then waits until that terminal has gone (its IMEI unanswered twice, or another IMEI "
        "answering) before the next. The result is one of: written, already set (nothing sent), not kept: KEYS (the "
        "terminal acknowledged them but holds other values), failed: REASON (saying what was written before it ended).\n"
        "The journal is CSV (RFC 4180) with the header time,port,IMEI,serial number,firmware version,result,backup; each "
        "line is on the disk before the next terminal is looked for. Ctrl+C or SIGTERM between terminals ends the batch; "
        "during one, that terminal ends as failed after the request in flight, with its line, and then the batch.\n"
        "Exit status 0 when every terminal was written and checked or held the profile already, 1 when any failed or "
        "was not kept (or the journal could not be written), 2 for a bad profile or journal (nothing sent), 130 or 143 "
        "when stopped before --count terminals were done.");
    c.options = { JournalOption, CountOption, BackupOption };
    c.run = provision;
    return c;
}
