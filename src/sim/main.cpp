// taviron-sim: the simulated terminal on a pseudo-terminal. The first line on
// stdout is the pty's path, so scripts can read it and open the port. With
// --ptys it serves several, one line each: path, a tab, the pty's role.
#include "SimPty.h"
#include "SimTerminal.h"
#include "config/ConfigProfile.h"
#include "link/Commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Time from a terminal pty's unplug to its plugIn during a replug.
constexpr int ReplugGapMs = 1000;

// The signal handler only writes the signal's number into a pipe; the event
// loop reads it and acts.
int signalPipe[2] = { -1, -1 };

void onSignal(int sig)
{
    const char b = char(sig);
    // write() is the only call made here; its result is ignored, so a byte that cannot go into the
    // pipe loses that signal.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &b, 1);
}

// SIGINT and SIGTERM end the event loop, so the ptys are closed in order;
// SIGUSR1 calls replug.
void handleSignals(QCoreApplication &app, const std::function<void()> &replug)
{
    // Without the pipe no handler is installed, so the three signals keep their default actions.
    if (::pipe(signalPipe) != 0)
        return;
    // Parented to the application, so the notifier lives as long as the event loop.
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    // replug is captured by value, so the lambda keeps its own copy after this function's
    // reference parameter is gone.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, replug] {
        char sig = 0;
        // One byte, and so one signal, is handled per activation.
        if (::read(signalPipe[0], &sig, 1) != 1)
            return;
        if (sig == SIGUSR1)
            replug();
        else
            app.quit();
    });
    // Zero-initialised, so sa_flags is 0 and, with the mask emptied below, only the signal being
    // handled is blocked while the handler runs.
    struct sigaction sa
    {
    };
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : { SIGINT, SIGTERM, SIGUSR1 })
        ::sigaction(sig, &sa, nullptr);
}

bool roles(const QCommandLineParser &p, QList<SimPty::Role> &out)
{
    // Without --ptys the caller's list is left as it is; main starts it as a single terminal.
    if (!p.isSet(QStringLiteral("ptys")))
        return true;
    out.clear();
    // Empty items are skipped and each item is trimmed; names match case-sensitively.
    for (const QString &item : p.value(QStringLiteral("ptys")).split(u',', Qt::SkipEmptyParts)) {
        const auto role = SimPty::roleNamed(item.trimmed());
        // The first unknown role ends parsing, with out partly filled.
        if (!role) {
            std::fprintf(stderr, "taviron-sim: --ptys wants roles terminal, silent or noise, not \"%s\"\n", qPrintable(item));
            return false;
        }
        out.append(*role);
    }
    // Silent and noise may repeat, and a list with no terminal at all is accepted.
    if (out.count(SimPty::Role::Terminal) > 1) {
        std::fprintf(stderr, "taviron-sim: --ptys serves one terminal at most\n");
        return false;
    }
    // Reached by a value of only commas, which SkipEmptyParts turns into no items.
    if (out.isEmpty()) {
        std::fprintf(stderr, "taviron-sim: --ptys wants at least one role\n");
        return false;
    }
    return true;
}

// The line a pty is announced with: its path alone for the single terminal
// of the default, path and role with --ptys.
void announce(const SimPty &pty, bool withRole)
{
    if (withRole)
        std::printf("%s\t%s\n", qPrintable(pty.slavePath()), qPrintable(SimPty::roleName(pty.role())));
    else
        std::printf("%s\n", qPrintable(pty.slavePath()));
    // Flushed at once, because stdout into a pipe is buffered and a script waits for this line.
    std::fflush(stdout);
}

bool rate(const QCommandLineParser &p, const QString &name, double &out)
{
    // An option that is not given leaves out unchanged, and so keeps the SimFaults default; both
    // ends of the range are accepted.
    if (!p.isSet(name))
        return true;
    bool ok = false;
    const double v = p.value(name).toDouble(&ok);
    if (!ok || v < 0 || v > 1) {
        std::fprintf(stderr, "taviron-sim: --%s wants a number from 0 to 1\n", qPrintable(name));
        return false;
    }
    out = v;
    return true;
}

bool number(const QCommandLineParser &p, const QString &name, qint64 min, qint64 max, qint64 &out)
{
    if (!p.isSet(name))
        return true;
    bool ok = false;
    // Base 10 only, unlike the codes of --silent.
    const qint64 v = p.value(name).toLongLong(&ok);
    if (!ok || v < min || v > max) {
        std::fprintf(stderr, "taviron-sim: --%s wants a whole number from %lld to %lld\n", qPrintable(name), min, max);
        return false;
    }
    out = v;
    return true;
}

bool codes(const QCommandLineParser &p, QSet<quint8> &out)
{
    // An absent option splits into no items, so no isSet check is needed; codes are added to what
    // out holds, and duplicates collapse.
    for (const QString &item : p.value(QStringLiteral("silent")).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        // Base 0 reads a 0x prefix as hex and a leading 0 as octal: "0x7F" gives 127, "010" gives
        // 8.
        const uint code = item.trimmed().toUInt(&ok, 0);
        if (!ok || code > 255) {
            std::fprintf(
                stderr, "taviron-sim: --silent wants command codes 0..255 (0x7F or 127), not \"%s\"\n", qPrintable(item));
            return false;
        }
        out.insert(quint8(code));
    }
    return true;
}

// Parameters by their names as the console's JSON has them (Speed, APN) or
// by number (25, 0x19).
bool parameters(const QCommandLineParser &p, QSet<quint8> &out)
{
    for (const QString &item : p.value(QStringLiteral("forget")).split(u',', Qt::SkipEmptyParts)) {
        const QString word = item.trimmed();
        // Found by name or number; the set keeps the read code, which SimTerminal compares with a
        // write code minus WriteOffset.
        const ParamDecl *found = SimBench::writtenParameter(word);
        if (!found) {
            std::fprintf(stderr, "taviron-sim: --forget wants written parameters by name (Speed) or number (25), not \"%s\"\n",
                qPrintable(word));
            return false;
        }
        out.insert(found->readCode);
    }
    return true;
}

// The bench of --bench, with the profile its "set" terminals hold.
bool setUpBench(const QCommandLineParser &p, SimTerminal &terminal)
{
    const QString list = p.value(QStringLiteral("bench"));
    // Without --bench, its two companion options are refused rather than ignored.
    if (!p.isSet(QStringLiteral("bench"))) {
        if (p.isSet(QStringLiteral("bench-profile")) || p.isSet(QStringLiteral("bench-gap"))) {
            std::fprintf(stderr, "taviron-sim: --bench-profile and --bench-gap go with --bench\n");
            return false;
        }
        return true;
    }
    QString error;
    const std::optional<QList<SimBench::Terminal>> terminals = SimBench::parse(list, &error);
    if (!terminals) {
        std::fprintf(stderr, "taviron-sim: --bench: %s\n", qPrintable(error));
        return false;
    }
    // The default gap, kept unless --bench-gap is given; the limit is one hour in ms, so int(gap)
    // below fits.
    qint64 gap = 1000;
    if (!number(p, QStringLiteral("bench-gap"), 0, 3600000, gap))
        return false;
    std::optional<ConfigProfile> profile;
    if (p.isSet(QStringLiteral("bench-profile"))) {
        const QString file = p.value(QStringLiteral("bench-profile"));
        // The profile is engaged from here on, so ok() and lines() are called on it directly;
        // lines() gives the error text.
        profile = ConfigProfile::load(file, ProfileKeys::Settings);
        if (!profile->ok()) {
            std::fprintf(stderr, "taviron-sim: --bench-profile: %s\n", qPrintable(profile->lines(file).join(QLatin1Char('\n'))));
            return false;
        }
    }
    // A "set" terminal has nothing to hold without a profile, so that combination is refused
    // before the bench is set up.
    const bool holds = std::any_of(terminals->begin(), terminals->end(),
        [](const SimBench::Terminal &t) { return t.kind == SimBench::Terminal::Kind::HoldsProfile; });
    if (holds && !profile) {
        std::fprintf(stderr, "taviron-sim: --bench: a \"set\" terminal needs --bench-profile FILE\n");
        return false;
    }
    // The profile goes in by address, or as null when none was given.
    terminal.bench().setUp(terminal, *terminals, profile ? &*profile : nullptr, int(gap));
    return true;
}

} // namespace

// Exit codes: 2 for a bad option, 1 when a pty cannot be made, otherwise what the event loop
// returns.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("taviron-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVIRON_VERSION));

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("A simulated Taviron terminal on a pseudo-terminal. Prints the pty's path (/dev/pts/N)\n"
                       "as its first line and serves until interrupted. Point the configurator or any serial\n"
                       "program at that path."));
    p.addHelpOption();
    p.addVersionOption();
    p.addOptions({
        { QStringLiteral("baud"), QStringLiteral("Line speed that paces the replies (default 9600)."), QStringLiteral("bits/s") },
        { QStringLiteral("latency"), QStringLiteral("Extra delay before every reply (default 0)."), QStringLiteral("ms") },
        { QStringLiteral("log-rate"), QStringLiteral("Log records a second while log output is on (default 2)."),
            QStringLiteral("n") },
        { QStringLiteral("nak-rate"), QStringLiteral("Share of replies turned into negative replies."), QStringLiteral("0..1") },
        { QStringLiteral("crc-error-rate"), QStringLiteral("Share of replies sent with a wrong checksum."),
            QStringLiteral("0..1") },
        { QStringLiteral("drop-rate"), QStringLiteral("Share of replies not sent at all."), QStringLiteral("0..1") },
        { QStringLiteral("stale-rate"), QStringLiteral("Share of replies preceded by a stale reply of another code."),
            QStringLiteral("0..1") },
        { QStringLiteral("noise-rate"), QStringLiteral("Share of replies preceded by line noise."), QStringLiteral("0..1") },
        { QStringLiteral("silent"), QStringLiteral("Never answer these command codes (comma-separated, e.g. 0x7B,8)."),
            QStringLiteral("codes") },
        { QStringLiteral("forget"),
            QStringLiteral("Acknowledge writes of these parameters but keep the old values (comma-separated names "
                           "as taviron-cli read prints them, or numbers, e.g. Speed,APN)."),
            QStringLiteral("names") },
        { QStringLiteral("seed"), QStringLiteral("Seed of the fault generator, for repeatable runs (default 1)."),
            QStringLiteral("n") },
        { QStringLiteral("ptys"),
            QStringLiteral("Serve several ptys, one a role, and print one line for each: path, a tab, role. Roles: "
                           "terminal (one at most), silent (never answers), noise (answers with bytes that are no "
                           "frame). E.g. silent,noise,terminal."),
            QStringLiteral("roles") },
        { QStringLiteral("replug-after"),
            QStringLiteral("The terminal's pty goes away after this long, as a pulled cable does, and comes back "
                           "on a new pty a second later; the new path is printed as the first was. SIGUSR1 does "
                           "the same at any time."),
            QStringLiteral("ms") },
        { QStringLiteral("bench"),
            QStringLiteral("Play a bench of terminals plugged in one after the other, each with its own IMEI and serial "
                           "number, one item a terminal (comma-separated): fresh (the factory's values), set (holds "
                           "the --bench-profile already), refuse:NAMES (refuses writes of those parameters), "
                           "forget:NAMES (acknowledges them but keeps the old values), leave:N (goes away at its N-th "
                           "write request); NAMES as for --forget, joined by +. A terminal leaves when asked for its "
                           "IMEI twice in a row (as a batch does while it waits for it to go); the next is plugged in "
                           "by the first read of the hardware version at least --bench-gap after that; after the "
                           "last one the line stays silent. Example: fresh,set,forget:Speed,leave:2,fresh"),
            QStringLiteral("terminals") },
        { QStringLiteral("bench-profile"),
            QStringLiteral("The profile (JSON, as taviron-cli read prints it) that the \"set\" terminals of --bench hold."),
            QStringLiteral("file") },
        { QStringLiteral("bench-gap"),
            QStringLiteral("Least time between one terminal of --bench leaving and the next plugged in (default 1000)."),
            QStringLiteral("ms") },
    });
    // Handles --help, --version and unknown options itself, and ends the process for them.
    p.process(app);

    // replugAfter stays -1 unless --replug-after is given, and then no timed replug is set.
    qint64 seed = 1, baud = 9600, latency = 0, replugAfter = -1;
    QList<SimPty::Role> ptyRoles { SimPty::Role::Terminal };
    double logRate = 2;
    SimFaults faults;
    // The && chain stops at the first bad option, so at most one of these messages is printed.
    bool ok = number(p, QStringLiteral("seed"), 0, 0xFFFFFFFFLL, seed) && number(p, QStringLiteral("baud"), 300, 4000000, baud)
        && number(p, QStringLiteral("latency"), 0, 60000, latency) && rate(p, QStringLiteral("nak-rate"), faults.nakRate)
        && rate(p, QStringLiteral("crc-error-rate"), faults.crcErrorRate) && rate(p, QStringLiteral("drop-rate"), faults.dropRate)
        && rate(p, QStringLiteral("stale-rate"), faults.staleRate) && rate(p, QStringLiteral("noise-rate"), faults.noiseRate)
        && codes(p, faults.silentCodes) && parameters(p, faults.forgottenParameters) && roles(p, ptyRoles)
        && number(p, QStringLiteral("replug-after"), 0, 24LL * 3600 * 1000, replugAfter);
    // Has its own range, 0 to 100, so it is read here rather than with rate().
    if (ok && p.isSet(QStringLiteral("log-rate"))) {
        logRate = p.value(QStringLiteral("log-rate")).toDouble(&ok);
        if (!ok || logRate < 0 || logRate > 100) {
            std::fprintf(stderr, "taviron-sim: --log-rate wants a number from 0 to 100\n");
            ok = false;
        }
    }
    // drawFate stacks these three on one draw, nak first, then checksum, then drop. With 0.5, 0.4
    // and 0.3, drop would get only 1 - 0.9 = 0.1 of replies, not 0.3. The stale and noise rates
    // are drawn separately, so they are not part of this sum.
    if (ok && faults.nakRate + faults.crcErrorRate + faults.dropRate > 1) {
        std::fprintf(stderr, "taviron-sim: --nak-rate, --crc-error-rate and --drop-rate add up to more than 1\n");
        ok = false;
    }
    if (!ok)
        return 2;
    // Range-checked as a qint64 and then narrowed; 60000 fits an int.
    faults.latencyMs = int(latency);

    // The seed's range ends at 0xFFFFFFFF, so quint32(seed) never truncates.
    SimTerminal terminal { quint32(seed) };
    // Replaces the terminal's whole fault set with the parsed one.
    terminal.faults() = faults;
    terminal.logOutput().setRate(logRate);
    // The bench is set up on the terminal, so the terminal has to exist first.
    if (!setUpBench(p, terminal))
        return 2;

    // The announce format follows whether --ptys was given, even when it names a single terminal.
    const bool withRoles = p.isSet(QStringLiteral("ptys"));
    std::vector<std::unique_ptr<SimPty>> ptys;
    // Every pty serves the same SimTerminal; they are opened and announced in the order the roles
    // were listed.
    for (SimPty::Role role : std::as_const(ptyRoles)) {
        auto pty = std::make_unique<SimPty>(terminal, role);
        // On failure main returns 1, and the ptys already made are destroyed with the vector.
        if (!pty->open(qint32(baud))) {
            std::fprintf(stderr, "taviron-sim: cannot create a pseudo-terminal: %s\n", qPrintable(pty->errorString()));
            return 1;
        }
        announce(*pty, withRoles);
        ptys.push_back(std::move(pty));
    }

    // The terminal's pty away, and back a second later on whatever pty the
    // system gives: by then a program that held the old one has let it go.
    const auto replug = [&] {
        for (const auto &pty : ptys) {
            // Only terminal ptys replug, and roles() allows at most one.
            if (pty->role() != SimPty::Role::Terminal)
                continue;
            pty->unplug();
            // The pty is the timer's context, so the call is dropped if the pty is destroyed
            // first. &pty refers to the vector's element, which stays in place because nothing is
            // added to the vector after startup.
            QTimer::singleShot(ReplugGapMs, pty.get(), [&app, &pty, withRoles] {
                // A second SIGUSR1 within the gap schedules another plugIn. Each plugIn unplugs
                // first, so the line ends on the last new pty, and every one of them is announced.
                if (pty->plugIn()) {
                    announce(*pty, withRoles);
                    return;
                }
                std::fprintf(stderr, "taviron-sim: cannot create a pseudo-terminal: %s\n", qPrintable(pty->errorString()));
                // exit(1) makes app.exec() return 1.
                app.exit(1);
            });
        }
    };
    // A timed replug happens once, while SIGUSR1 may repeat it any number of times; 24 hours in ms
    // fits an int.
    if (replugAfter >= 0)
        QTimer::singleShot(int(replugAfter), &app, replug);
    // Installed only after the ptys exist, so a signal that arrives earlier takes its default
    // action.
    handleSignals(app, replug);
    return app.exec();
}
