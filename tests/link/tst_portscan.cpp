/*
 * PortScan and PortProbe are tested against a bench of fake ports. Each port's role decides
 * whether its ScriptedPort fails to open, stays silent, answers with garbage, or answers the
 * identity reads as a terminal at one baud rate. The probe makes its ports through the bench's
 * factory, which records every name, and the scan lists ports through a replaced listPorts. The
 * rows fix the search order, rates outer and ports inner, and stop after the rate pass in which a
 * terminal answered. They also check each probe's line, that ports end closed, that only reads are
 * sent, and how far the virtual clock runs.
 */
#include "ScriptedPort.h"
#include "VirtualPump.h"
#include "link/Commands.h"
#include "link/PortScan.h"

#include <QMap>
#include <QTest>

namespace {

// Parameter code the probe is told to read for the IMEI; the fake terminal answers it.
constexpr quint8 ImeiCode = 41;

// What sits behind a fake port: "terminal@115200" answers at that rate only
// (and sends garbage at any other, as a line at the wrong rate does),
// "silent", "noise", "locked" (another program holds it), "missing".
struct Bench
{
    VirtualPump pump;
    // Port name to role. Being a QMap, it makes listPorts yield the names in sorted order, which
    // is the probe order the rows expect.
    QMap<QString, QString> roles;
    QStringList made; // ports the probe made, in order
    // Every port made is kept here, so the test can inspect its writes and open state after the
    // probe has let it go.
    QList<std::shared_ptr<ScriptedPort>> ports;
    // Members are built in declaration order: probe needs pump and the factory, and scan needs
    // probe, so these two must stay last.
    PortProbe probe { pump, [this](const QString &name) { return make(name); } };
    PortScan scan { probe };

    explicit Bench(const QStringList &table)
    {
        for (const QString &row : table)
            roles.insert(row.section(QLatin1Char('='), 0, 0), row.section(QLatin1Char('='), 1));
        probe.imeiCode = ImeiCode;
        // Only a locked port has a holder, which the probe line shows as busy.
        probe.lockHolder = [this](const QString &name) {
            return roles.value(name) == QLatin1String("locked") ? QStringLiteral("minicom (PID 4242)") : QString();
        };
        // Replaces the system's port list with the bench's names, each with an empty second field.
        scan.listPorts = [this] {
            QList<PortScan::Candidate> list;
            for (auto it = roles.cbegin(); it != roles.cend(); ++it)
                list.append({ it.key(), QString() });
            return list;
        };
    }

    std::shared_ptr<Port> make(const QString &name)
    {
        made.append(name);
        auto port = std::make_shared<ScriptedPort>(pump);
        ScriptedPort *p = port.get();
        const QString role = roles.value(name);
        // Open fails only for missing ports, and openError is the reason quoted in the probe line.
        p->failOpen = role == QLatin1String("missing");
        p->openError = QStringLiteral("No such file or directory");
        // Runs on each write. Noise answers anything with garbage. A terminal at a wrong rate
        // answers with other garbage, and at its own rate answers only the hardware and IMEI
        // reads. Silent ports never reply.
        p->device = [p, role](const QByteArray &written) {
            if (role == QLatin1String("noise")) {
                p->reply(QByteArray::fromHex("f00f3c55aa1201"));
            } else if (role.startsWith(QLatin1String("terminal@"))) {
                if (p->settings().baudRate != role.section(QLatin1Char('@'), 1).toInt())
                    p->reply(QByteArray::fromHex("80f8007e"));
                else if (written == programFrame(Commands::readParam(Commands::cmdReadHardware)))
                    p->reply(terminalFrame(Commands::cmdReadHardware, "HW 2.1"));
                else if (written == programFrame(Commands::readParam(ImeiCode)))
                    p->reply(terminalFrame(ImeiCode, "861230045678903"));
            }
        };
        ports.append(port);
        return port;
    }
};

// Text line of every probe tried, in order, as the tried column compares them.
QStringList lines(const PortScan::Report &report)
{
    QStringList list;
    for (const ProbeResult &r : report.tried)
        list << r.line();
    return list;
}

} // namespace

// Finding the terminal: which ports are asked, at which rates, and what
// each answer counts as.
class tst_PortScan : public QObject
{
    Q_OBJECT

private slots:
    void scan_data();
    void scan();
    void busyPortIsNeverOpened();
    void probeOnlyReads();
    void terminalOnTheFirstPortIsFoundQuickly();
    void namedCandidatesReplaceTheList();
    void stopAfterAProbe();
    void autoCandidates_data();
    void autoCandidates();
    void ratesFrom_data();
    void ratesFrom();
};

void tst_PortScan::scan_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QList<qint32>>("rates");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("tried");

    const QList<qint32> twoRates { 9600, 115200 };
    // Once a terminal answers, the scan ends after the current rate pass, so a is not retried at
    // 115200.
    QTest::newRow("terminal after a silent port")
        << QStringList { "a=silent", "b=terminal@9600" } << twoRates << QStringList { "b@9600" }
        << QStringList { "a 9600: silent", "b 9600: terminal, hardware HW 2.1, IMEI 861230045678903" };
    QTest::newRow("noise is no terminal") << QStringList { "a=noise", "b=terminal@9600" } << twoRates << QStringList { "b@9600" }
                                          << QStringList { "a 9600: noise",
                                                 "b 9600: terminal, hardware HW 2.1, IMEI 861230045678903" };
    // All ports are tried at 9600, then all at 115200. At 9600, b answers with garbage and counts
    // as noise.
    QTest::newRow("terminal at the second rate")
        << QStringList { "a=silent", "b=terminal@115200" } << twoRates << QStringList { "b@115200" }
        << QStringList { "a 9600: silent", "b 9600: noise", "a 115200: silent",
               "b 115200: terminal, hardware HW 2.1, IMEI 861230045678903" };
    // A busy or unopenable port is tried at the first rate only, while the silent c is tried at
    // both.
    QTest::newRow("busy and missing ports are tried once")
        << QStringList { "a=locked", "b=missing", "c=silent" } << twoRates << QStringList {}
        << QStringList { "a 9600: busy (minicom (PID 4242))", "b 9600: not opened (No such file or directory)", "c 9600: silent",
               "c 115200: silent" };
    // Both terminals are found in one pass, because the pass runs to its end.
    QTest::newRow("two terminals") << QStringList { "a=terminal@9600", "b=terminal@9600" } << twoRates
                                   << QStringList { "a@9600", "b@9600" }
                                   << QStringList { "a 9600: terminal, hardware HW 2.1, IMEI 861230045678903",
                                          "b 9600: terminal, hardware HW 2.1, IMEI 861230045678903" };
    // With no ports, the report is empty.
    QTest::newRow("no port") << QStringList {} << twoRates << QStringList {} << QStringList {};
}

void tst_PortScan::scan()
{
    QFETCH(QStringList, ports);
    QFETCH(QList<qint32>, rates);
    QFETCH(QStringList, found);
    QFETCH(QStringList, tried);

    Bench bench(ports);
    // An empty candidate list lets listPorts supply the ports.
    const PortScan::Report report = bench.scan.scan({}, rates);
    QStringList foundAt;
    for (const ProbeResult &r : report.found())
        foundAt << QStringLiteral("%1@%2").arg(r.port).arg(r.baudRate);
    QCOMPARE(foundAt, found);
    QCOMPARE(lines(report), tried);
    // Every probe must close its port, whatever the outcome.
    for (const auto &port : bench.ports)
        QVERIFY2(!port->isOpen(), "a probed port is left open");
}

void tst_PortScan::busyPortIsNeverOpened()
{
    Bench bench({ "a=locked", "b=terminal@9600" });
    bench.scan.scan({}, { 9600 });
    // The lock holder is asked before the factory, so a is never made, let alone opened.
    QCOMPARE(bench.made, QStringList { "b" });
}

void tst_PortScan::probeOnlyReads()
{
    // Whatever a port holds, the probe sends reads of the terminal's
    // identity and nothing else: no write, no change of mode.
    Bench bench({ "a=silent", "b=noise", "c=terminal@9600" });
    bench.scan.scan({}, { 9600, 115200 });
    const QList<QByteArray> reads { programFrame(Commands::readParam(Commands::cmdReadHardware)),
        programFrame(Commands::readParam(ImeiCode)) };
    int frames = 0;
    for (const auto &port : bench.ports)
        for (const QByteArray &w : port->written) {
            QVERIFY2(reads.contains(w), w.toHex(' ').constData());
            ++frames;
        }
    // One read a probe (a, b and c at the first rate, where c answers) and the IMEI.
    QCOMPARE(frames, 4);
}

void tst_PortScan::terminalOnTheFirstPortIsFoundQuickly()
{
    // Four ports at two rates, the terminal on the first: the three silent
    // ones cost the wait of one unanswered read each.
    Bench bench({ "a=terminal@9600", "b=silent", "c=silent", "d=noise" });
    const PortScan::Report report = bench.scan.scan({}, { 9600, 115200 });
    QCOMPARE(report.found().size(), 1);
    QCOMPARE(report.tried.size(), 4);
    // pump.now() is the virtual clock, so both bounds hold on any machine: at least three reply
    // waits passed, and under five seconds in all.
    QVERIFY2(bench.pump.now() < 5000, qPrintable(QString::number(bench.pump.now())));
    QVERIFY(bench.pump.now() >= 3 * PortProbe::ReplyWaitMs);
}

void tst_PortScan::namedCandidatesReplaceTheList()
{
    Bench bench({ "a=terminal@9600", "/dev/pts/7=terminal@9600" });
    // A named list replaces listPorts entirely: a, though a terminal, is never made.
    const PortScan::Report report = bench.scan.scan({ "/dev/pts/7" }, { 9600 });
    QCOMPARE(bench.made, QStringList { "/dev/pts/7" });
    QCOMPARE(report.found().value(0).port, QStringLiteral("/dev/pts/7"));
}

void tst_PortScan::stopAfterAProbe()
{
    Bench bench({ "a=silent", "b=silent", "c=terminal@9600" });
    // onProbe runs after each probe, and returning false ends the scan. It returns false for a, so
    // the report holds only a's line and c is never reached.
    bench.scan.onProbe = [](const ProbeResult &r) { return r.port != QLatin1String("a"); };
    const PortScan::Report report = bench.scan.scan({}, { 9600 });
    QCOMPARE(lines(report), QStringList { "a 9600: silent" });
}

void tst_PortScan::autoCandidates_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("isAuto");
    QTest::addColumn<QStringList>("named");

    QTest::newRow("a port") << "/dev/ttyUSB0" << false << QStringList {};
    QTest::newRow("sim") << "sim" << false << QStringList {};
    // Only "auto" alone, or followed by a colon, turns the scan on; a port name that merely starts
    // with auto does not.
    QTest::newRow("a port called autocar") << "autocar" << false << QStringList {};
    QTest::newRow("auto") << "auto" << true << QStringList {};
    QTest::newRow("named") << "auto:/dev/pts/3,/dev/pts/4" << true << QStringList { "/dev/pts/3", "/dev/pts/4" };
    // Names after the colon are trimmed, empty ones are dropped and repeats are removed, keeping
    // the first. "sim" is kept as a plain name.
    QTest::newRow("blanks and repeats") << "auto: ttyUSB0 ,,ttyUSB0,sim" << true << QStringList { "ttyUSB0", "sim" };
    QTest::newRow("nothing named") << "auto:" << true << QStringList {};
}

void tst_PortScan::autoCandidates()
{
    QFETCH(QString, option);
    QFETCH(bool, isAuto);
    QFETCH(QStringList, named);
    const auto candidates = PortScan::autoCandidates(option);
    // An empty optional means the option names a port rather than a scan.
    QCOMPARE(candidates.has_value(), isAuto);
    QCOMPARE(candidates.value_or(QStringList()), named);
}

void tst_PortScan::ratesFrom_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<QList<qint32>>("rates");
    // The stored rate comes first, then the fixed list from fast to slow without it, so 115200
    // moves to the front and leaves its place.
    QTest::newRow("9600") << 9600 << QList<qint32> { 9600, 256000, 128000, 115200, 57600, 56000, 38400, 19200, 14400 };
    QTest::newRow("115200") << 115200 << QList<qint32> { 115200, 256000, 128000, 57600, 56000, 38400, 19200, 14400, 9600 };
    // A stored rate not in the list is simply prepended, giving ten rates.
    QTest::newRow("a slow stored rate") << 1200
                                        << QList<qint32> { 1200, 256000, 128000, 115200, 57600, 56000, 38400, 19200, 14400,
                                               9600 };
}

void tst_PortScan::ratesFrom()
{
    QFETCH(qint32, stored);
    QFETCH(QList<qint32>, rates);
    QCOMPARE(PortScan::ratesFrom(stored), rates);
}

QTEST_GUILESS_MAIN(tst_PortScan)
#include "tst_portscan.moc"
