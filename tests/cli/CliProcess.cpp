/*
 * Runs the real executable as a child process with the link's debug category switched on and
 * messages printed as "category: message", so every frame it writes shows up in stderr as a
 * "taviron.link: tx …" line. start launches it with the settings file, port and speed ahead of the
 * command. finish feeds stdin, closes it, waits up to 60 seconds and collects the output.
 * splitTrace then separates what the user would see from the tx trace, keeping each request body,
 * and sentCodes reduces those bodies to their first byte.
 */
#include "CliProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {
// The request bodies of the link's "tx" trace lines (either framing); the rest
// of stderr is what the user sees. A trace line may follow a prompt or the
// progress bar (which redraws its line with CR) on the same line.
void splitTrace(const QString &stderrText, CliRun &r)
{
    static const QString Trace = QStringLiteral("taviron.link: ");
    // The pattern skips one of the two four-byte prefixes and the final byte, and captures what
    // lies between: "tx aa 77 aa 77 01 5c" yields "01".
    static const QRegularExpression tx(
        QStringLiteral("^tx (?:0d 0a 2a 3e|aa 77 aa 77) ((?:[0-9a-f]{2} )*[0-9a-f]{2}) [0-9a-f]{2}$"));
    // Splitting on CR as well as LF separates progress-bar redraws. Empty pieces are dropped, so
    // blank lines never reach err.
    for (const QString &line : stderrText.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const qsizetype at = line.indexOf(Trace);
        // Text before the marker on the same line is user output and is kept.
        const QString user = at < 0 ? line : line.left(at);
        if (!user.isEmpty())
            r.err += user + QLatin1Char('\n');
        if (at < 0)
            continue;
        const QRegularExpressionMatch m = tx.match(line.mid(at + Trace.size()));
        if (m.hasMatch())
            r.sent << m.captured(1);
    }
}
} // namespace

QList<quint8> CliRun::sentCodes() const
{
    QList<quint8> codes;
    for (const QString &body : sent)
        codes << quint8(body.left(2).toUInt(nullptr, 16));
    return codes;
}

CliProcess::CliProcess(const QString &program, const QString &settings)
    : m_program(program)
    , m_settings(settings)
{
}

void CliProcess::setPort(const QString &port, const QString &baud)
{
    m_port = port;
    m_baud = baud;
}

std::unique_ptr<QProcess> CliProcess::start(const QStringList &command) const
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("taviron.link.debug=true"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
    p->setProcessEnvironment(env);
    const QStringList options { QStringLiteral("--settings"), m_settings, QStringLiteral("--port"), m_port,
        QStringLiteral("--baud"), m_baud };
    p->start(m_program, options + command);
    p->waitForStarted(5000);
    return p;
}

CliRun CliProcess::finish(QProcess &process, const QByteArray &stdinText)
{
    process.write(stdinText);
    process.closeWriteChannel();
    CliRun r;
    // A timeout or a crash leaves status at -1, but whatever output there is still gets collected.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        r.status = process.exitCode();
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    splitTrace(QString::fromUtf8(process.readAllStandardError()), r);
    return r;
}

CliRun CliProcess::run(const QStringList &command, const QByteArray &stdinText) const
{
    // The QProcess returned by start lives until the end of this statement, which is long enough
    // for finish.
    return finish(*start(command), stdinText);
}
