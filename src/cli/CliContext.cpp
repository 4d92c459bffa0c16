/*
 * Holds what every command works with: the settings file, the console streams, and the port, speed
 * and message header. Each of these is taken from the command line first and from the file's Setup
 * section second. The session with the terminal is made only on the first call of session(), after
 * a scan for --port auto, so a command that never talks to the terminal never opens a port. wait()
 * and stopMessage() both read stopSignal, which links a Ctrl+C or SIGTERM to how far the session
 * got.
 */
#include "CliContext.h"

#include "CliError.h"
#include "config/ParamDecl.h"
#include "link/Pump.h"
#include "settings/SettingsLocation.h"
#include "settings/SetupSection.h"

#include <QDir>

#include <algorithm>
#include <csignal>

CliContext::CliContext(
    Pump &pump, PortFactory portFactory, const CliOptions &options, QTextStream &out, QTextStream &err, QTextStream &in)
    : m_pump(pump)
    , m_portFactory(std::move(portFactory))
    , m_out(out)
    , m_err(err)
    , m_in(in)
{
    // With --settings the file is used as given; otherwise the settings location picks one, and a
    // copy it made is noted on stderr.
    if (options.settingsFile) {
        m_settingsFile = *options.settingsFile;
    } else {
        const auto choice = SettingsLocation::choose(SettingsLocation::ofThisProgram());
        m_settingsFile = choice.fileName;
        if (!choice.copiedFrom.isEmpty())
            note(QStringLiteral("taviron-cli: settings copied from %1").arg(QDir::toNativeSeparators(choice.copiedFrom)));
    }
    const SetupSection stored
        = SetupSection::load(m_settingsFile, [this](const QString &text) { note(QStringLiteral("taviron-cli: ") + text); });
    // Command-line values win over stored ones; m_baudGiven records whether the rate came from
    // --baud, which decides whether a scan tries one rate or several.
    m_portName = options.port.value_or(stored.port);
    m_baudRate = options.baudRate.value_or(stored.baudRate);
    m_baudGiven = options.baudRate.has_value();
    // Auto candidates come only from an explicit --port; a port taken from the settings file is
    // used as it stands.
    if (options.port)
        m_autoCandidates = PortScan::autoCandidates(*options.port);
    m_messagesFile = options.messagesFile.value_or(stored.messagesPath + QStringLiteral("messages.h"));
}

CliSession &CliContext::session()
{
    if (!m_session) {
        // Finding runs before the port is made, so the session opens with the found terminal's
        // port and rate.
        if (m_autoCandidates)
            findTerminal();
        auto session = std::make_unique<CliSession>(m_pump, m_portFactory(m_portName));
        // With holdRequestsOnStop false, the session keeps starting requests after a stop.
        if (holdRequestsOnStop)
            session->holdRequestsWhen([this] { return interrupted(); });
        session->onStopReport = onStopReport;
        // If open throws, m_session stays empty and the next call builds a new session.
        session->open(m_baudRate);
        m_session = std::move(session);
    }
    return *m_session;
}

PortScan::Report CliContext::scanPorts(const QStringList &named)
{
    PortProbe probe(m_pump, m_portFactory);
    probe.imeiCode = ParamDecls::of(ParamId::Imei).readCode;
    PortScan scan(probe);
    // Ctrl+C ends a long scan between two probes.
    scan.onProbe = [this](const ProbeResult &) { return !interrupted(); };
    return scan.scan(named, m_baudGiven ? QList<qint32> { m_baudRate } : PortScan::ratesFrom(m_baudRate));
}

void CliContext::findTerminal()
{
    const PortScan::Report report = scanPorts(*m_autoCandidates);
    const QList<ProbeResult> found = report.found();
    // Both no answer and several answers are errors: the tool never picks one terminal among
    // several.
    if (found.isEmpty())
        throw CliError::device(QStringLiteral("no terminal answered; tried:\n") + report.triedText());
    if (found.size() > 1)
        throw CliError::device(
            QStringLiteral("%1 terminals answered; name one with --port:\n").arg(found.size()) + report.triedText());
    m_portName = found.first().port;
    m_baudRate = found.first().baudRate;
    note(QStringLiteral("taviron-cli: found the terminal: ") + found.first().line());
}

QString CliContext::stopMessage() const
{
    // Any signal other than SIGTERM is reported as SIGINT.
    const int sig = stopSignal();
    const QString name = sig == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT");
    if (!m_session)
        return QStringLiteral("stopped by %1; nothing was sent").arg(name);
    return QStringLiteral("stopped by %1 %2").arg(name, m_session->stopReport());
}

void CliContext::note(const QString &line)
{
    m_err << line << Qt::endl;
}

CliContext::WaitEnd CliContext::wait(qint64 ms, const std::function<bool()> &done)
{
    // In steps, so that a port that went away is noticed even when nothing
    // wakes the pump; the steps count the time, which keeps virtual time in
    // tests and real time at the console alike.
    constexpr int StepMs = 100;
    CliSession &s = session();
    const auto over = [&] { return done() || interrupted() || !s.lostReason().isEmpty(); };
    // A negative ms loops until done, a stop or a lost port; with ms 250 the steps last 100, 100
    // and 50 ms.
    for (qint64 waited = 0; ms < 0 || waited < ms; waited += StepMs) {
        if (done())
            return WaitEnd::Done;
        if (interrupted())
            return WaitEnd::Interrupted;
        if (!s.lostReason().isEmpty())
            return WaitEnd::PortLost;
        // over lets the pump return inside a step as soon as any end condition holds.
        m_pump.waitEvents(ms < 0 ? StepMs : int(std::min<qint64>(StepMs, ms - waited)), over);
    }
    // done() is checked once more after the last step, so a result that arrives in the final slice
    // still counts as Done.
    return done() ? WaitEnd::Done : WaitEnd::TimedOut;
}
