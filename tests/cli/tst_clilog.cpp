// log against the simulated terminal: the lines printed are the log window's
// lines, the log output is switched on and off again, and every way the
// command ends sends the switch-off first.
#include "CliBench.h"
#include "CliScratch.h"

#include "ScriptedPort.h"
#include "link/Commands.h"
#include "link/Link.h"
#include "log/LogLine.h"
#include "log/MessageCatalogue.h"

#include <QFile>
#include <QtTest>

#include <csignal>

namespace {
// SIM_DATA_DIR is supplied to the test at build time.
const QString Messages = QStringLiteral(SIM_DATA_DIR "/messages.h");
// The request that turns log output on, then the one that turns it off.
const QStringList OnThenOff = { "7a 01 01", "7a 01 00" };

QStringList lines(const QString &text)
{
    // SkipEmptyParts drops the empty piece after the last newline.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// What the log window adds for the records a terminal like the bench's sends
// in its first ms of log output: the same formatter over a twin terminal.
QStringList windowLines(quint32 seed, double rate, int ms)
{
    // If the header cannot be opened, the catalogue stays empty and the lines are formatted
    // without message names.
    MessageCatalogue catalogue;
    QFile header(Messages);
    if (header.open(QIODevice::ReadOnly))
        catalogue.loadText(header.readAll());
    VirtualPump pump;
    Link link(pump);
    QStringList added;
    // Each log frame the link completes is formatted from LastFrameData. Frames that format to
    // nothing add no line.
    link.onLogFrame = [&] {
        if (const auto line = LogLine::format(link.LastFrameData, catalogue))
            added << *line;
    };
    const auto receive = [&](const QByteArray &bytes) {
        for (char c : bytes)
            link.ReceiveByte(quint8(c));
    };
    SimTerminal twin(seed);
    twin.logOutput().setRate(rate);
    // The twin is switched on by the same frame the tool sends. Its output is then collected in 10
    // ms ticks, as the bench's terminal is stepped.
    receive(twin.feed(programFrame(Commands::logOutput(true))));
    for (int t = 0; t < ms; t += 10)
        receive(twin.tick(10));
    return added;
}
} // namespace

class tst_CliLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void printsTheWindowsLinesForNSeconds();
    void stopRequestSwitchesTheLogOff();
    void badUsageSendsNothing_data();
    void badUsageSendsNothing();
    void simulatedTerminalBringsItsHeader();
    void unansweredLogOnIsTurnedOff_data();
    void unansweredLogOnIsTurnedOff();
    void portLostIsReported();

private:
    QStringList args(const QStringList &command) const;
    std::unique_ptr<CliScratch> m_scratch;
};

void tst_CliLog::init()
{
    m_scratch = std::make_unique<CliScratch>();
}

QStringList tst_CliLog::args(const QStringList &command) const
{
    // Every command gets the simulator's message header, placed before the command's own
    // arguments.
    return m_scratch->args(QStringList { "--messages", Messages } + command);
}

void tst_CliLog::printsTheWindowsLinesForNSeconds()
{
    CliBench b;
    b.sim.logOutput().setRate(5);
    QCOMPARE(b.run(args({ "log", "--seconds", "3" })), 0);
    QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    QCOMPARE(b.requests(), OnThenOff);
    QVERIFY(!b.sim.logEnabled());
    // The log is switched off as soon as 3 s of virtual time have passed, not half a second or
    // more later.
    QVERIFY2(b.pump.now() >= 3000 && b.pump.now() < 3500, qPrintable(QString::number(b.pump.now())));

    const QStringList printed = lines(b.out);
    // At 5 lines a second over 3 s about 15 lines are expected, with room for timing at the edges.
    QVERIFY2(printed.size() >= 12 && printed.size() <= 16, qPrintable(b.out));
    // The twin is run for 4 s so its list is long enough. Only the prefix the tool printed is
    // compared, and it must match line for line.
    QCOMPARE(printed, windowLines(7, 5, 4000).mid(0, printed.size()));
}

void tst_CliLog::stopRequestSwitchesTheLogOff()
{
    CliBench b;
    b.stopSignal = [&] { return b.pump.now() >= 1500 ? SIGINT : 0; };
    // Being stopped during log is a normal end, so the status is 0 and the off request still goes
    // out.
    QCOMPARE(b.run(args({ "log" })), 0);
    QCOMPARE(b.requests(), OnThenOff);
    QVERIFY(!b.sim.logEnabled());
    QVERIFY(b.pump.now() < 2000);
    QVERIFY(!b.out.isEmpty());
}

void tst_CliLog::badUsageSendsNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("seconds not a number") << QStringList { "log", "--seconds", "x" }
                                          << "log: --seconds: 'x' is not a whole number above 0";
    QTest::newRow("zero seconds") << QStringList { "log", "--seconds", "0" }
                                  << "log: --seconds: '0' is not a whole number above 0";
    QTest::newRow("stray argument") << QStringList { "log", "now" } << "log: expected no arguments";
    QTest::newRow("no message header") << QStringList { "--port", "/dev/ttyUSB0", "--messages", "no-such-folder/messages.h",
        "log" } << "cannot read the message header no-such-folder/messages.h";
    QTest::newRow("header without messages") << QStringList { "--messages", "HEADER", "log" } << "holds no messages";
}

void tst_CliLog::badUsageSendsNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // A header that is there but names no message.
    const QString header = m_scratch->file("#define VERSION 3\n", QStringLiteral("messages.h"));
    // The anchors replace only an argument that is exactly HEADER.
    arguments.replaceInStrings(QRegularExpression("^HEADER$"), header);
    CliBench b;
    QCOMPARE(b.run(args(arguments)), 2);
    QVERIFY2(b.err.contains(message), qPrintable(b.err));
    QVERIFY(b.written.isEmpty());
    QVERIFY(b.out.isEmpty());
}

void tst_CliLog::simulatedTerminalBringsItsHeader()
{
    CliBench b;
    b.sim.logOutput().setRate(5);
    // filePath names messages.h in the scratch folder without writing it, yet the lines must match
    // the catalogue-formatted twin.
    QCOMPARE(b.run(m_scratch->args({ "--messages", m_scratch->filePath("messages.h"), "log", "--seconds", "2" })), 0);
    const QStringList printed = lines(b.out);
    QVERIFY2(printed.size() >= 8, qPrintable(b.out + b.err));
    QCOMPARE(printed, windowLines(7, 5, 3000).mid(0, printed.size()));
}

void tst_CliLog::unansweredLogOnIsTurnedOff_data()
{
    QTest::addColumn<bool>("carriedOut"); // the terminal took the request, only its answers were lost
    QTest::newRow("request never heard") << false;
    QTest::newRow("log on, every answer lost") << true;
}

void tst_CliLog::unansweredLogOnIsTurnedOff()
{
    QFETCH(bool, carriedOut);
    CliBench b;
    // With every answer dropped, the terminal still acts on the request, so log lines reach
    // stdout.
    if (carriedOut)
        b.sim.faults().dropRate = 1;
    else
        b.sim.faults().silentCodes = { Commands::cmdLogOutput };
    QCOMPARE(b.run(args({ "log", "--seconds", "1" })), 1);
    QVERIFY2(b.err.contains("did not answer the request to turn its log on"), qPrintable(b.err));
    // Nothing is waited for after the refusal, but "log off" goes out: a
    // terminal that took "log on" would stream on after the tool.
    QCOMPARE(b.out.isEmpty(), !carriedOut);
    // Each request is tried Link::MaxFrames times: first every on, then every off.
    QCOMPARE(b.requests(), QStringList(Link::MaxFrames, OnThenOff[0]) + QStringList(Link::MaxFrames, OnThenOff[1]));
    QVERIFY(!b.sim.logEnabled());
}

void tst_CliLog::portLostIsReported()
{
    CliBench b;
    b.sim.logOutput().setRate(5);
    b.vanishAfterFrames = 1;
    QCOMPARE(b.run(args({ "log", "--seconds", "5" })), 1);
    QVERIFY2(b.err.contains("taviron-cli: the port went away: "), qPrintable(b.err));
    // The port is gone after the on request, so the off request is never written.
    QCOMPARE(b.requests(), QStringList { OnThenOff[0] });
}

QTEST_GUILESS_MAIN(tst_CliLog)
#include "tst_clilog.moc"
